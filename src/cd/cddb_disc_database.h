#pragma once

#include "cd/disc_database.h"
#include "platform/cddb_client.h"

#include <string>

namespace myravia {

// The disc database reached over HTTP through libcddb.
class CddbDiscDatabase : public DiscDatabase {
public:
    CddbDiscDatabase(const CddbServer& server, const std::string& clientVersion, int timeoutSeconds);
    bool lookUp(const DiscToc& toc, DiscQueryResult& result, CddbError& error) override;
    bool read(const DiscToc& toc, const CddbMatch& match, CddbDisc& disc, CddbError& error) override;

private:
    CddbClient client_;
};

}  // namespace myravia

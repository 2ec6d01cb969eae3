#pragma once

#include "cd/disc_database.h"
#include "platform/cddb_client.h"

#include <chrono>
#include <string>

namespace myravia {

// The disc database reached over HTTP. Each lookup (a query and, for one
// match, its record) and each read of a chosen match ends within timeout.
class CddbDiscDatabase : public DiscDatabase {
public:
    CddbDiscDatabase(const CddbServer& server, const std::string& clientVersion,
                     std::chrono::milliseconds timeout,
                     std::size_t maxAnswerBytes = CddbClient::kMaxAnswerBytes);
    bool lookUp(const DiscToc& toc, DiscQueryResult& result, CddbError& error) override;
    bool read(const DiscToc& toc, const CddbMatch& match, CddbDisc& disc, CddbError& error) override;

private:
    CddbClient client_;
    std::chrono::milliseconds timeout_;
};

}  // namespace myravia

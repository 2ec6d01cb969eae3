#pragma once

#include "cd/disc_lookup_service.h"
#include "platform/cddb_client.h"

#include <optional>
#include <vector>

namespace myravia {

// The three answers a lookup by table of contents gives.
enum class DiscAnswer { NoMatch = 1, Several = 2, Exact = 3 };

struct DiscQueryResult {
    DiscAnswer answer = DiscAnswer::NoMatch;
    std::vector<CddbMatch> matches;
    std::optional<CddbDisc> disc;  // the full record when exactly one matched
};

// The CD database as the disc lookup sees it. Calls block; the lookup makes
// them on a worker thread, one object per lookup.
class DiscDatabase {
public:
    virtual ~DiscDatabase() = default;
    // False with error set when the database gave no usable answer.
    virtual bool lookUp(const DiscToc& toc, DiscQueryResult& result, CddbError& error) = 0;
    // The full record of one of several matches.
    virtual bool read(const DiscToc& toc, const CddbMatch& match, CddbDisc& disc, CddbError& error) = 0;
};

}  // namespace myravia

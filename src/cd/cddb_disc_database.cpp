/*
 * Answers disc lookups through a CddbClient. It queries by track offsets and disc length, then
 * reads the full record only when exactly one disc matched. lookUp sets one deadline at its start,
 * and both calls share it.
 */
#include "cd/cddb_disc_database.h"

#include "cd/disc_id.h"

namespace myravia {

CddbDiscDatabase::CddbDiscDatabase(const CddbServer& server, const std::string& clientVersion,
                                   std::chrono::milliseconds timeout, std::size_t maxAnswerBytes)
    : client_(server, "Myravia", clientVersion, maxAnswerBytes), timeout_(timeout) {}

bool CddbDiscDatabase::lookUp(const DiscToc& toc, DiscQueryResult& result, CddbError& error) {
    result = {};
    const auto deadline = CddbClient::Clock::now() + timeout_;
    if (!client_.query(toc.trackOffsets, DiscId::discSeconds(toc), result.matches, error, deadline))
        return false;
    if (result.matches.empty()) {
        result.answer = DiscAnswer::NoMatch;
        return true;
    }
    // With several matches nothing is read here. The caller picks one and passes it to read(),
    // which gets a fresh deadline.
    if (result.matches.size() > 1) {
        result.answer = DiscAnswer::Several;
        return true;
    }
    result.answer = DiscAnswer::Exact;
    CddbDisc disc;
    if (!client_.read(result.matches.front(), disc, error, deadline)) return false;
    result.disc = std::move(disc);
    return true;
}

bool CddbDiscDatabase::read(const DiscToc&, const CddbMatch& match, CddbDisc& disc, CddbError& error) {
    return client_.read(match, disc, error, CddbClient::Clock::now() + timeout_);
}

}  // namespace myravia

// A CD database's answer text as a server may send it: whatever it holds,
// the readers keep their bounds and a record they accept is one.
#include "platform/cddb_answer.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace myravia;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    // ParseQuery fills matches by reference; the checks below require a fault to leave it empty
    // and cap its size at kMaxMatches.
    std::vector<CddbMatch> matches;
    const CddbFault queryFault = CddbAnswer::ParseQuery(text, matches);
    if (matches.size() > CddbAnswer::kMaxMatches) std::abort();
    if (queryFault != CddbFault::None && !matches.empty()) std::abort();
    for (const CddbMatch& m : matches) {
        // Every accepted match needs an eight-character disc id and a category, and passing that
        // category through Category again must return it unchanged.
        if (m.discId.size() != 8 || m.category.empty() || m.title.size() > CddbAnswer::kMaxFieldBytes ||
            m.artist.size() > CddbAnswer::kMaxFieldBytes)
            std::abort();
        if (CddbAnswer::Category(m.category) != m.category) std::abort();
    }

    CddbDisc disc;
    const CddbFault recordFault = CddbAnswer::ParseRecord(text, disc);
    // An accepted record holds one to kMaxTracks track titles and a title or an artist; a refused
    // one must leave titles, title and artist all empty.
    if (recordFault == CddbFault::None) {
        if (disc.trackTitles.empty() ||
            disc.trackTitles.size() > static_cast<std::size_t>(CddbAnswer::kMaxTracks))
            std::abort();
        if (disc.title.empty() && disc.artist.empty()) std::abort();
    } else if (!disc.trackTitles.empty() || !disc.title.empty() || !disc.artist.empty()) {
        std::abort();
    }
    // The byte bounds hold whether the record was accepted or not, and genre is bounded as well.
    for (const std::string* field : {&disc.title, &disc.artist, &disc.genre})
        if (field->size() > CddbAnswer::kMaxFieldBytes) std::abort();
    for (const std::string& title : disc.trackTitles)
        if (title.size() > CddbAnswer::kMaxFieldBytes) std::abort();
    return 0;
}

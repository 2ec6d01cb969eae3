// Hostile kept disc records and database texts: a record read is written
// back and read again the same, its table is one the database can be asked
// about, and every text is clean UTF-8 of bounded length.
#include "cd/disc_cache.h"
#include "cd/disc_id.h"
#include "platform/cddb_client.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace myravia;

namespace {

bool clean(const std::string& s) {
    if (s.size() > CddbClient::kMaxTextBytes) return false;
    if (!s.empty() && (s.front() == ' ' || s.back() == ' ')) return false;
    return CddbClient::cleanText(s) == s;  // cleaning clean text changes nothing
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!clean(CddbClient::cleanText(bytes))) std::abort();
    if (const auto server = CddbClient::parseAddress(bytes)) {
        for (char c : server->path)
            if (c <= ' ' || c >= 0x7f) std::abort();
    }

    const auto stored = DiscCache::parse(bytes);
    if (!stored) return 0;
    if (!DiscId::usable(stored->toc) || stored->disc.trackTitles.size() > CddbClient::kMaxTracks)
        std::abort();
    for (const std::string* text : {&stored->disc.title, &stored->disc.artist, &stored->disc.genre,
                                    &stored->disc.category, &stored->disc.discId})
        if (!clean(*text)) std::abort();
    for (const std::string& title : stored->disc.trackTitles)
        if (!clean(title)) std::abort();
    const auto again = DiscCache::parse(DiscCache::serialize(*stored));
    if (!again || again->toc.trackOffsets != stored->toc.trackOffsets ||
        again->toc.leadOutOffset != stored->toc.leadOutOffset || again->disc.title != stored->disc.title ||
        again->disc.trackTitles != stored->disc.trackTitles || again->edited != stored->edited)
        std::abort();
    return 0;
}

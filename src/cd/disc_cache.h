#pragma once

#include "cd/disc_lookup_service.h"
#include "platform/cddb_client.h"

#include <optional>
#include <string>
#include <string_view>

namespace myravia {

// A disc record as kept between runs.
struct StoredDisc {
    DiscToc toc;  // offsets and lead-out; the device is not kept
    CddbDisc disc;
    bool edited = false;  // the user changed it with "Edit/View CD"
};

// Disc records kept per disc id in a folder of the user's cache, so a disc
// is asked about once, and edited titles come back on the next lookup. One
// small text file per disc, written whole or not at all.
class DiscCache {
public:
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;

    explicit DiscCache(std::string folder);

    // The record for exactly this table of contents; nothing when none is
    // kept or the file is damaged.
    std::optional<StoredDisc> load(const DiscToc& toc) const;
    bool save(const StoredDisc& stored) const;
    std::string fileFor(const DiscToc& toc) const;

    // The file's bytes and back. parse() takes outside bytes: anything it
    // cannot read whole is refused.
    static std::string serialize(const StoredDisc& stored);
    static std::optional<StoredDisc> parse(std::string_view bytes);

private:
    std::string folder_;
};

}  // namespace myravia

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// A Real play list (".ram", ".rpm"): one address per line, played one after
// the other. Lists and presentations inside lists are never followed, so a
// list that names itself or another list cannot loop.
class RealPlayList {
public:
    // Bytes read from a list file at most; the rest is ignored.
    static constexpr std::size_t kMaxBytes = 64 * 1024;
    // Clips kept at most; later lines are not read.
    static constexpr std::size_t kMaxClips = 1000;

    // True when the address names a play list by its extension.
    static bool IsPlayList(std::string_view address);
    // The first clip the list names: a local path or an address of an allowed
    // scheme, not a list. Empty when there is none.
    static std::string FirstClip(std::string_view text);
    // Every clip the list names, in order, as FirstClip picks them; at most
    // kMaxClips.
    static std::vector<std::string> Clips(std::string_view text);

private:
    static std::vector<std::string> Read(std::string_view text, std::size_t maxClips);
};

}  // namespace myravia

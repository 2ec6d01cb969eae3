#pragma once

#include <string>
#include <string_view>

namespace myravia {

// A Real play list (".ram", ".rpm"): one address per line. Only the first
// address that is a clip is played; lists inside lists are never followed,
// so a list that names itself or another list cannot loop.
class RealPlayList {
public:
    // Bytes read from a list file at most; the rest is ignored.
    static constexpr std::size_t kMaxBytes = 64 * 1024;

    // True when the address names a play list by its extension.
    static bool IsPlayList(std::string_view address);
    // The first clip the list names: a local path or an address of an allowed
    // scheme, not a list. Empty when there is none.
    static std::string FirstClip(std::string_view text);
};

}  // namespace myravia

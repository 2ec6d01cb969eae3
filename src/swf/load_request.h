#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace swf {

// Where a requested URL's data goes: a level (or -1), a sprite path, or a variables load.
struct LoadRequest {
    int32_t level = -1;
    std::string target;
    bool variables = false;
};

}  // namespace swf

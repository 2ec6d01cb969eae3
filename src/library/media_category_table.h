#pragma once

#include <cstdint>
#include <string_view>

namespace myravia {

// One row of the library's category table: an extension, the category
// folder it is filed under, and the kind flags its entries start with.
struct MediaCategory {
    const char* extension;  // with the dot
    const char* category;
    std::uint32_t kindFlags;
};

// The fixed table that decides which files the search and drops accept and
// where they go. Row 0 stands for folder entries.
class MediaCategoryTable {
public:
    static int rowCount();
    static const MediaCategory& row(int index);
    // The row of a path's extension (text from its last "."), without regard
    // to case; audio-CD rows never match. -1 when none.
    static int findRow(std::string_view path);
};

}  // namespace myravia

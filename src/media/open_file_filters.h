#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// The filters of the file dialog behind "&Browse ...": "All media files"
// first, then one filter per kind of file, then every file.
class OpenFileFilters {
public:
    struct Filter {
        std::string label;                  // the name the user reads, without the patterns
        std::vector<std::string> patterns;  // "*.mov", ...
    };

    static std::vector<Filter> Filters();
    // One line per filter, "Label (*.a *.b)", as a file dialog shows it.
    static std::string FilterLine(const Filter& filter);
};

}  // namespace myravia

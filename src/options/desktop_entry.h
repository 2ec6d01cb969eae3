#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// The text of the desktop entry that names the player as a handler of media
// files and audio CDs.
class DesktopEntry {
public:
    static constexpr std::string_view kId = "myravia.desktop";

    struct Fields {
        std::string program;                 // full path of the player
        std::string icon;                    // an icon name or an absolute path; empty: none
        std::vector<std::string> mimeTypes;  // in order; repeats and malformed names are left out
    };

    static std::string text(const Fields& fields);
    // One argument of an "Exec" value: quoted, with '"', '`', '$' and '\'
    // escaped inside the quotes, '%' doubled, then escaped again as a string
    // value is. Empty when the argument holds a control character the file
    // cannot carry.
    static std::string execArgument(std::string_view argument);
    // A well-formed MIME type name ("type/subtype" of letters, digits and "+-._").
    static bool isMimeTypeName(std::string_view name);
};

}  // namespace myravia

#pragma once

#include <string>
#include <vector>

namespace myravia {

// The player's command line: "/Play" with a path or address, "/Uninstall",
// or a bare path or address.
class CommandLine {
public:
    enum class Action { kNone, kPlay, kUninstall };
    struct Request {
        Action action = Action::kNone;
        std::string path;  // double quotes removed
    };

    // The arguments after the program name joined with blanks; an argument
    // holding a blank is put in double quotes.
    static std::string Join(const std::vector<std::string>& args);

    // Switch form when the text begins with a switch ("/Name" with no other
    // "/" in the name); a native absolute path is a path, not a switch.
    // Switch names compare without regard to case; only "Play" and
    // "Uninstall" mean anything.
    static Request Parse(const std::string& text);

    static std::string RemoveQuotes(const std::string& text);
};

}  // namespace myravia

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// The player's command line. Switch form: "/Play <path or address>" and
// "/Uninstall"; plain form: the whole text is a path or address. Because "/"
// is also this platform's path separator, a slash starts a switch only where
// it begins the text or follows a blank and is followed by a switch name.
class CommandLine {
public:
    struct Switch {
        std::string name;   // as written
        std::string value;  // quotes kept, as written
    };

    // Payloads larger than this are refused rather than cut.
    static constexpr std::size_t kMaxPayloadBytes = 4096;

    explicit CommandLine(std::string text);
    // Joins program arguments into one text; arguments with blanks are quoted.
    static CommandLine fromArguments(const std::vector<std::string>& args);

    const std::string& text() const { return text_; }
    bool empty() const { return text_.empty(); }
    bool isSwitchForm() const { return switchForm_; }
    const std::vector<Switch>& switches() const { return switches_; }

    // True when an "Uninstall" switch comes before any "Play" switch.
    bool uninstallRequested() const;
    // The path or address to play (see targetOf); empty when there is none.
    std::string playTarget() const;
    // What a second start hands to the running player; the player takes its
    // target with targetOf. An existing file named relative to the working
    // folder is given by its absolute path.
    std::string handOverPayload() const;

    static std::string removeQuotes(std::string_view text);
    // What a value names: the value as written when a file of that name
    // exists (names may hold quotes and end in blanks), else the value with
    // its quotes removed.
    static std::string targetOf(std::string_view value);

private:
    void parse();

    std::string text_;
    bool switchForm_ = false;
    std::vector<Switch> switches_;
};

}  // namespace myravia

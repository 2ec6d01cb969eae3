/*
 * Turns a command-line text into a request. Parse trims it, then checks whether it begins with a
 * switch; if not, the whole text with quotes removed is the path to play. In switch form it walks
 * from switch to switch, splits each part into a name and a value at its first blank, and acts on
 * the first Play or Uninstall. Join and RemoveQuotes build and clean the same text for the
 * instance channel.
 */
#include "command_line.h"

#include <strings.h>

namespace myravia {

namespace {

std::string trim(const std::string& s) {
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The name runs from after the slash to the first blank: "/Play x" gives "Play", a switch;
// "/home/a.mid" gives "home/a.mid", which holds a slash and so is a path; a lone "/" has no name.
bool isSwitchForm(const std::string& text) {
    if (text.empty() || text[0] != '/') return false;
    const std::size_t end = text.find(' ');
    const std::string name = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
    return !name.empty() && name.find('/') == std::string::npos;
}

}  // namespace

std::string CommandLine::Join(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) {
        if (!text.empty()) text += ' ';
        // Only arguments holding a blank are quoted; other characters pass as they are.
        if (a.find(' ') != std::string::npos) text += '"' + a + '"';
        else text += a;
    }
    return text;
}

std::string CommandLine::RemoveQuotes(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '"') out += c;
    return out;
}

CommandLine::Request CommandLine::Parse(const std::string& raw) {
    const std::string text = trim(raw);
    Request request;
    if (text.empty()) return request;
    if (!isSwitchForm(text)) {
        request.action = Action::kPlay;
        request.path = trim(RemoveQuotes(text));
        return request;
    }
    // A blank followed by a switch starts the next one; a blank followed by a
    // path ("/home/...") belongs to the value.
    auto nextSwitch = [&text](std::size_t from) {
        // Example: in "/Play /home/x.mid /Uninstall", " /home" is skipped because "home/x.mid"
        // holds a slash, and " /Uninstall" is found.
        for (std::size_t at = text.find(" /", from); at != std::string::npos; at = text.find(" /", at + 1))
            if (isSwitchForm(text.substr(at + 1))) return at;
        return std::string::npos;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t next = nextSwitch(pos + 1);
        // The part drops the leading slash; for the example above it is "Play /home/x.mid", so the
        // value is "/home/x.mid".
        const std::string part = text.substr(pos + 1, next == std::string::npos ? std::string::npos : next - pos - 1);
        const std::size_t blank = part.find(' ');
        const std::string name = part.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : part.substr(blank + 1);
        // The first known switch wins: Uninstall carries no path, and anything after a Play is
        // ignored.
        if (strcasecmp(name.c_str(), "Uninstall") == 0) return Request{Action::kUninstall, {}};
        if (strcasecmp(name.c_str(), "Play") == 0) {
            request.action = Action::kPlay;
            request.path = trim(RemoveQuotes(value));
            return request;
        }
        // Unknown switches are skipped; with no known one the action stays kNone.
        if (next == std::string::npos) break;
        // next points at the blank, so next + 1 is the slash of the following switch.
        pos = next + 1;
    }
    return request;
}

}  // namespace myravia

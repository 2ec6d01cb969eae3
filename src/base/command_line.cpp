#include "command_line.h"

#include "base/ascii_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace myravia {

namespace {

// The system reads a name only up to a zero byte: a name holding one is not
// the file the system would find, however that file is called.
bool FileExists(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(name), ec);
}

}  // namespace

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isSwitchName(std::string_view name) {
    return equalsNoCase(name, "Play") || equalsNoCase(name, "Uninstall");
}

// A switch starts at a "/" that begins the text or follows a blank, when the
// word after it (up to a blank or the end) is a switch name.
bool switchAt(std::string_view text, std::size_t pos) {
    if (pos >= text.size() || text[pos] != '/') return false;
    if (pos > 0 && !isBlank(text[pos - 1])) return false;
    std::size_t end = pos + 1;
    while (end < text.size() && !isBlank(text[end])) ++end;
    return isSwitchName(text.substr(pos + 1, end - pos - 1));
}

std::string_view trimView(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

CommandLine::CommandLine(std::string text) : text_(std::move(text)) {
    const std::string_view t = trimView(text_);
    text_ = std::string(t);
    parse();
}

CommandLine CommandLine::fromArguments(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& a : args) {
        if (!text.empty()) text += ' ';
        if (a.find_first_of(" \t") != std::string::npos && a.find('"') == std::string::npos)
            text += '"' + a + '"';
        else
            text += a;
    }
    return CommandLine(std::move(text));
}

void CommandLine::parse() {
    const std::string_view t = text_;
    switchForm_ = switchAt(t, 0);
    if (!switchForm_) return;
    std::size_t pos = 0;
    while (pos < t.size()) {
        std::size_t nameEnd = pos + 1;
        while (nameEnd < t.size() && !isBlank(t[nameEnd])) ++nameEnd;
        Switch s;
        s.name = std::string(t.substr(pos + 1, nameEnd - pos - 1));
        // The value runs to the blank before the next switch (a quoted value may hold anything).
        std::size_t next = nameEnd;
        bool quoted = false;
        while (next < t.size()) {
            if (t[next] == '"') quoted = !quoted;
            if (!quoted && switchAt(t, next)) break;
            ++next;
        }
        s.value = std::string(
            trimView(t.substr(std::min(nameEnd + 1, t.size()), next - std::min(nameEnd + 1, t.size()))));
        switches_.push_back(std::move(s));
        pos = next;
    }
}

bool CommandLine::uninstallRequested() const {
    for (const Switch& s : switches_) {
        if (equalsNoCase(s.name, "Play")) return false;  // parsing stops at the first "Play"
        if (equalsNoCase(s.name, "Uninstall")) return true;
    }
    return false;
}

std::string CommandLine::playTarget() const {
    if (!switchForm_) return targetOf(text_);
    for (const Switch& s : switches_)
        if (equalsNoCase(s.name, "Play")) return targetOf(s.value);
    return {};
}

std::string CommandLine::handOverPayload() const {
    std::string payload;
    if (!switchForm_) {
        payload = text_;
    } else if (text_.size() >= 5 && equalsNoCase(std::string_view(text_).substr(0, 5), "/PLAY") &&
               (text_.size() == 5 || isBlank(text_[5]))) {
        // The letter case is kept: paths here are case-sensitive.
        payload = text_.size() > 6 ? text_.substr(6) : std::string();
    }
    // The running player works in a folder of its own: a file named relative
    // to this one is handed over by its absolute path.
    const std::string target = targetOf(payload);
    if (!target.empty() && target.front() != '/' && target.find("://") == std::string::npos) {
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(target, ec);
        if (!ec && FileExists(absolute.string())) return absolute.lexically_normal().string();
    }
    return payload;
}

std::string CommandLine::removeQuotes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != '"') out += c;
    return std::string(trimView(out));
}

std::string CommandLine::targetOf(std::string_view value) {
    value = trimView(value);
    if (value.find('"') == std::string_view::npos) return std::string(value);
    // Quotes wrap a name with blanks; a name may also hold quotes itself. A
    // file that exists under the name as written, or as quoted, is the one meant.
    std::string unquoted;
    for (char c : value)
        if (c != '"') unquoted += c;
    for (const std::string_view name : {value, std::string_view(unquoted)}) {
        if (FileExists(name)) return std::string(name);
    }
    return std::string(trimView(unquoted));
}

}  // namespace myravia

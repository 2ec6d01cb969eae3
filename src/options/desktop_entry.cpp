/*
 * Writes the text of the player's desktop entry. text fixes the header fields and turns the
 * program path into a quoted Exec argument. It adds an Icon line when the icon can be carried and
 * ends with the valid MIME type names, each written once where it first appears.
 */
#include "options/desktop_entry.h"

#include <algorithm>

namespace myravia {

namespace {

bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.' || c == '_';
}

// A string value: a backslash and the line-breaking characters escaped.
std::string stringValue(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

bool carriable(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Newline, tab and carriage return pass because stringValue escapes them; other control
        // bytes and DEL have no escape, so any one of them refuses the text.
        return (u < 0x20 && c != '\n' && c != '\t' && c != '\r') || u == 0x7F;
    });
}

}  // namespace

bool DesktopEntry::isMimeTypeName(std::string_view name) {
    const std::size_t slash = name.find('/');
    if (slash == std::string_view::npos || slash == 0 || slash + 1 == name.size()) return false;
    if (name.find('/', slash + 1) != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return c == '/' || nameChar(c); });
}

std::string DesktopEntry::execArgument(std::string_view argument) {
    if (!carriable(argument)) return {};
    std::string quoted = "\"";
    for (const char c : argument) {
        // "a$b" becomes "a\$b" inside the quotes, and stringValue then doubles that backslash,
        // writing "a\\$b"; "50%" becomes "50%%" so it is not read as a field code like the "%f"
        // below.
        if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
        if (c == '%') quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return stringValue(quoted);
}

std::string DesktopEntry::text(const Fields& fields) {
    std::string exec = execArgument(fields.program);
    // A path the file cannot carry: the player found on the search path.
    if (exec.empty()) exec = "mvplayer";
    std::string out =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Version=1.0\n"
        "Name=Myravia Player\n"
        "GenericName=Media Player\n"
        "Comment=Play media files, streams and audio CDs\n"
        "Exec=" +
        exec + " /Play %f\n";
    if (!fields.icon.empty() && carriable(fields.icon) &&
        fields.icon.find_first_of("\n\r") == std::string::npos)
        out += "Icon=" + stringValue(fields.icon) + "\n";
    out +=
        "Terminal=false\n"
        "Categories=AudioVideo;Audio;Video;Player;\n";
    std::vector<std::string_view> seen;
    std::string types;
    for (const std::string& t : fields.mimeTypes) {
        // The seen views point into fields.mimeTypes, which outlives the loop.
        if (!isMimeTypeName(t) || std::find(seen.begin(), seen.end(), t) != seen.end()) continue;
        seen.push_back(t);
        types += t + ";";
    }
    // If no name is valid, the MimeType key is left out rather than written empty.
    if (!types.empty()) out += "MimeType=" + types + "\n";
    return out;
}

}  // namespace myravia

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// A desktop's "mimeapps.list" held line by line, so that editing the default
// application of one MIME type leaves every other byte as it was: comments,
// other sections, unknown keys, CRLF line ends, bytes that are not UTF-8, a
// last line without its line end.
class MimeAppsList {
public:
    static constexpr std::string_view kDefaultSection = "Default Applications";

    explicit MimeAppsList(std::string_view bytes = {});

    std::string bytes() const;

    // The raw text of every line of a "[Default Applications]" section (there
    // may be several) whose key is the MIME type, in file order.
    std::vector<std::string> defaultLines(std::string_view mime) const;
    // Puts these lines where the type's lines are now, in order: surplus old
    // ones go, extra new ones follow the last of them, or close the last
    // "[Default Applications]" section, which is added at the end when there
    // is none. No lines: the type's lines go. Returns true when a section
    // header was added.
    bool setDefaultLines(std::string_view mime, const std::vector<std::string>& lines);
    // Takes away "[Default Applications]" headers with nothing at all under
    // them (not even a blank line); returns how many.
    std::size_t removeEmptyDefaultSections();

    // The key of a "key=value" line, blanks around it trimmed; empty for
    // headers, comments and lines without "=".
    static std::string keyOf(std::string_view line);
    // The first desktop entry a "type=a.desktop;b.desktop;" line names.
    static std::string firstApplication(std::string_view line);

private:
    struct Line {
        std::string text;
        std::string end;  // "\n", "\r\n", or empty for a last line without one
    };
    static bool isHeader(std::string_view text);
    static bool isDefaultHeader(std::string_view text);
    std::vector<std::size_t> indexesOf(std::string_view mime) const;
    void insertAfter(std::size_t index, std::string text);
    void append(std::string text);
    void erase(std::size_t index);

    std::vector<Line> lines_;
    std::string lineEnd_ = "\n";  // what the file's first line uses
};

}  // namespace myravia

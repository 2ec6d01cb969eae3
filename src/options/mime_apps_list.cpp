/*
 * Holds a mimeapps.list as a vector of lines, each with its text and its own line end, so bytes()
 * rebuilds the input exactly when nothing was edited. The constructor splits on LF, counting a
 * preceding CR as part of the end; the last line keeps an empty end when the input does not end in
 * LF. indexesOf finds a type's key lines inside every Default Applications section, and
 * setDefaultLines rewrites, erases or inserts them in place. insertAfter, append and erase move
 * line ends so that a missing final line end stays on whichever line is last.
 */
#include "options/mime_apps_list.h"

#include <algorithm>

namespace myravia {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Trims only spaces and tabs; a CR before LF has already been split off by the constructor.
std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

MimeAppsList::MimeAppsList(std::string_view bytes) {
    std::size_t start = 0;
    // Empty input leaves lines_ empty, and a trailing LF adds no empty line: "a\n" gives one line
    // "a" with end "\n".
    while (start < bytes.size()) {
        const std::size_t newline = bytes.find('\n', start);
        if (newline == std::string_view::npos) {
            lines_.push_back({std::string(bytes.substr(start)), {}});
            break;
        }
        std::string_view text = bytes.substr(start, newline - start);
        std::string end = "\n";
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
            end = "\r\n";
        }
        lines_.push_back({std::string(text), std::move(end)});
        start = newline + 1;
    }
    // The first line's end becomes the style for added lines; a single line with no end keeps the
    // default "\n".
    if (!lines_.empty() && !lines_.front().end.empty()) lineEnd_ = lines_.front().end;
}

std::string MimeAppsList::bytes() const {
    std::size_t size = 0;
    // Sizes are summed first so out is allocated once.
    for (const Line& l : lines_) size += l.text.size() + l.end.size();
    std::string out;
    out.reserve(size);
    for (const Line& l : lines_) {
        out += l.text;
        out += l.end;
    }
    return out;
}

bool MimeAppsList::isHeader(std::string_view text) {
    text = trim(text);
    // Needs at least "[]"; blanks around the brackets are ignored, so "  [x] " is a header.
    return text.size() >= 2 && text.front() == '[' && text.back() == ']';
}

bool MimeAppsList::isDefaultHeader(std::string_view text) {
    text = trim(text);
    // The name between the brackets is compared exactly, so "[ Default Applications ]" with inner
    // blanks does not match.
    return isHeader(text) && text.substr(1, text.size() - 2) == kDefaultSection;
}

std::string MimeAppsList::keyOf(std::string_view line) {
    const std::string_view t = trim(line);
    // Comments and headers have no key, so a line such as "#a=b" is never matched by indexesOf.
    if (t.empty() || t.front() == '#' || t.front() == '[') return {};
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return {};
    return std::string(trim(t.substr(0, eq)));
}

std::string MimeAppsList::firstApplication(std::string_view line) {
    // The value is split on semicolons with blanks trimmed: "x=;  a.desktop ;b.desktop" skips the
    // empty first entry and gives "a.desktop".
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return {};
    std::string_view rest = line.substr(eq + 1);
    while (!rest.empty()) {
        const std::size_t semi = rest.find(';');
        const std::string_view entry = trim(rest.substr(0, semi));
        if (!entry.empty()) return std::string(entry);
        if (semi == std::string_view::npos) break;
        rest.remove_prefix(semi + 1);
    }
    return {};
}

std::vector<std::size_t> MimeAppsList::indexesOf(std::string_view mime) const {
    std::vector<std::size_t> out;
    // Lines before the first header are in no section, so they never match.
    bool inDefault = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string& text = lines_[i].text;
        if (isHeader(text)) {
            inDefault = isDefaultHeader(text);
            continue;
        }
        // Lines from every Default Applications section count, in file order.
        if (inDefault && keyOf(text) == mime) out.push_back(i);
    }
    return out;
}

std::vector<std::string> MimeAppsList::defaultLines(std::string_view mime) const {
    std::vector<std::string> out;
    for (std::size_t i : indexesOf(mime)) out.push_back(lines_[i].text);
    return out;
}

// A line put after the last one takes over its missing line end, so that
// taking it away again gives the file back byte for byte.
void MimeAppsList::insertAfter(std::size_t index, std::string text) {
    Line line{std::move(text), {}};
    // When index is a last line without an end, it takes lineEnd_ and the new line inherits the
    // empty end; otherwise the new line copies index's end, e.g. CRLF after a CRLF line.
    if (lines_[index].end.empty()) lines_[index].end = lineEnd_;
    else
        line.end = lines_[index].end;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index) + 1, std::move(line));
}

void MimeAppsList::append(std::string text) {
    // On an empty list the line ends with lineEnd_, so bytes() then ends in a line end.
    if (lines_.empty()) lines_.push_back({std::move(text), lineEnd_});
    else
        insertAfter(lines_.size() - 1, std::move(text));
}

void MimeAppsList::erase(std::size_t index) {
    // Erasing a last line with no end hands its empty end to the new last line: "a\nb", then
    // append "c", then erase of "c" gives "a\nb" back.
    if (index + 1 == lines_.size() && index > 0 && lines_[index].end.empty()) lines_[index - 1].end.clear();
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

bool MimeAppsList::setDefaultLines(std::string_view mime, const std::vector<std::string>& lines) {
    const std::vector<std::size_t> at = indexesOf(mime);
    // Existing matches are overwritten in order first; with three old lines and one new, the first
    // is rewritten and the other two are erased from the back so earlier indexes in at stay valid.
    const std::size_t kept = std::min(at.size(), lines.size());
    for (std::size_t i = 0; i < kept; ++i) lines_[at[i]].text = lines[i];
    for (std::size_t i = at.size(); i > kept; --i) erase(at[i - 1]);
    // Nothing is left to add when the new list is no longer than the old one.
    if (lines.size() <= at.size()) return false;

    bool addedHeader = false;
    std::size_t after = 0;
    if (!at.empty()) {
        // Extra lines go right after the last existing match, in whatever section it is.
        after = at.back();
    } else {
        // Close the last "[Default Applications]" section, before the blank
        // lines that part it from the next one.
        std::size_t header = lines_.size();
        for (std::size_t i = 0; i < lines_.size(); ++i)
            if (isDefaultHeader(lines_[i].text)) header = i;
        if (header == lines_.size()) {
            append("[" + std::string(kDefaultSection) + "]");
            addedHeader = true;
            header = lines_.size() - 1;
        }
        after = header;
        // after ends on the last non-blank line before the next header, so new lines go above
        // trailing blank lines; an empty section leaves after at the header itself.
        for (std::size_t i = header + 1; i < lines_.size() && !isHeader(lines_[i].text); ++i)
            if (!trim(lines_[i].text).empty()) after = i;
    }
    // after++ keeps the new lines in their given order, each below the one before.
    for (std::size_t i = kept; i < lines.size(); ++i) insertAfter(after++, lines[i]);
    return addedHeader;
}

std::size_t MimeAppsList::removeEmptyDefaultSections() {
    std::size_t removed = 0;
    // Walking backwards means each erase shifts only lines already checked.
    for (std::size_t i = lines_.size(); i > 0; --i) {
        const std::size_t at = i - 1;
        if (!isDefaultHeader(lines_[at].text)) continue;
        // A header followed by anything but a header, a blank line included, is kept; one at the
        // end of the file or right before another header is removed.
        if (at + 1 < lines_.size() && !isHeader(lines_[at + 1].text)) continue;
        erase(at);
        ++removed;
    }
    return removed;
}

}  // namespace myravia

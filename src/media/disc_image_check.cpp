/*
 * Checks CD cue sheets. Parse reads the text line by line, collecting FILE names and, for each
 * TRACK, whether it is audio. CheckFile reads a sheet from disk within a size limit and hands its
 * text to CheckText with a callback. The callback returns the size of each named file, or -1,
 * resolving relative names against the sheet's folder. Message turns a result into the text shown
 * to the user.
 */
#include "disc_image_check.h"

#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace myravia {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Only the line is upper-cased, so word must be written in capitals; the word must end at
// whitespace or at the line's end, so "FILENAME" does not match "FILE".
bool startsWithWord(std::string_view line, std::string_view word) {
    if (line.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(line[i])) != word[i]) return false;
    }
    return line.size() == word.size() || std::isspace(static_cast<unsigned char>(line[word.size()]));
}

// The file name of a FILE line: quoted, or the first word.
std::string fileName(std::string_view rest) {
    rest = trim(rest);
    if (!rest.empty() && rest.front() == '"') {
        const std::size_t end = rest.find('"', 1);
        // An unclosed quote gives "", which Parse treats as malformed.
        if (end == std::string_view::npos) return {};
        return std::string(rest.substr(1, end - 1));
    }
    const std::size_t space = rest.find_first_of(" \t");
    return std::string(rest.substr(0, space));
}

}  // namespace

bool DiscImageCheck::IsSheetPath(std::string_view path) {
    // Matches ".cue" in any case, including a path that is only ".cue".
    if (path.size() < 4) return false;
    const std::string_view ext = path.substr(path.size() - 4);
    return ext.size() == 4 && ext[0] == '.' && std::tolower(static_cast<unsigned char>(ext[1])) == 'c' &&
           std::tolower(static_cast<unsigned char>(ext[2])) == 'u' &&
           std::tolower(static_cast<unsigned char>(ext[3])) == 'e';
}

DiscImageCheck::Sheet DiscImageCheck::Parse(std::string_view text) {
    Sheet sheet;
    // A sheet is text: a NUL byte says it is something else.
    if (text.find('\0') != std::string_view::npos) {
        sheet.malformed = true;
        return sheet;
    }
    std::size_t pos = 0;
    // Each "\r" or "\n" ends a line, so "\r\n" leaves an empty line between, which matches
    // nothing; the break below stops after the last line.
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (startsWithWord(line, "FILE")) {
            std::string name = fileName(line.substr(4));
            if (name.empty()) {
                sheet.malformed = true;
                return sheet;
            }
            sheet.files.push_back(std::move(name));
        } else if (startsWithWord(line, "TRACK")) {
            // A TRACK before any FILE has no file to belong to.
            if (sheet.files.empty()) {
                sheet.malformed = true;
                return sheet;
            }
            const std::string_view rest = trim(line.substr(5));
            const std::size_t space = rest.find_first_of(" \t");
            // The mode is the word after the track number: "TRACK 01 AUDIO" gives true, "TRACK 02
            // MODE1/2352" false, and a missing mode false.
            const std::string_view mode =
                space == std::string_view::npos ? std::string_view() : trim(rest.substr(space));
            sheet.audio.push_back(startsWithWord(mode, "AUDIO"));
            // Far more than any disc: no need to read on.
            if (sheet.audio.size() > static_cast<std::size_t>(kMaxTracks)) return sheet;
        }
        if (end == text.size()) break;
    }
    return sheet;
}

DiscImageCheck::Result DiscImageCheck::CheckFile(const std::string& path) {
    Result result;
    std::error_code ec;
    struct stat st {};
    // A missing path, something other than a regular file, or a sheet over kMaxSheetBytes returns
    // a default Result without reading.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<std::uint64_t>(st.st_size) > kMaxSheetBytes)
        return result;
    std::ifstream in(path, std::ios::binary);
    if (!in) return result;
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to the bytes actually read, in case the file shrank after stat.
    text.resize(static_cast<std::size_t>(in.gcount()));
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // Relative names are joined to the sheet's folder; a missing entry or anything other than a
    // regular file gives -1.
    return CheckText(text, [&dir](const std::string& name) -> std::int64_t {
        std::filesystem::path p(name);
        if (p.is_relative()) p = dir / p;
        struct stat fs {};
        if (::stat(p.c_str(), &fs) != 0 || !S_ISREG(fs.st_mode)) return -1;
        return static_cast<std::int64_t>(fs.st_size);
    });
}

std::string DiscImageCheck::Message(const Result& result, const std::string& sheetPath) {
    switch (result.status) {
    // Ok needs no message, so the text is empty.
    case Status::Ok: return {};
    case Status::Unreadable: return "The disc image " + sheetPath + " cannot be read.";
    case Status::MissingFile: return "The disc image names " + result.file + ", which is missing.";
    case Status::HugeFile: return "The disc image names " + result.file + ", which is larger than any CD.";
    case Status::NoTracks: return "The disc image " + sheetPath + " holds no tracks.";
    case Status::TooManyTracks: return "The disc image " + sheetPath + " names more than 99 tracks.";
    }
    return {};
}

}  // namespace myravia

/*
 * Applies the backup rules for taking and giving back MIME type defaults in one mimeapps list.
 * associate saves the type's current default lines through the backups store before it writes its
 * own. restore writes the saved lines back only while every line still names our desktop entry.
 * encode and decode turn a list of lines into one stored value and back, and decode refuses any
 * value whose lines belong to another type.
 */
#include "options/association_editor.h"

#include <algorithm>

namespace myravia {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Plain bytes are printable ASCII other than the blank and '%'; every other byte is escaped, so a
// blank can part lines.
bool plain(unsigned char c) { return c > 0x20 && c < 0x7F && c != '%'; }

}  // namespace

AssociationEditor::AssociationEditor(MimeAppsList& list, AssociationBackups& backups, std::string desktopId)
    : list_(list), backups_(backups), desktopId_(std::move(desktopId)) {}

bool AssociationEditor::isAssociated(std::string_view mime) const {
    const std::vector<std::string> lines = list_.defaultLines(mime);
    if (lines.empty()) return false;
    for (const std::string& l : lines)
        if (MimeAppsList::firstApplication(l) != desktopId_) return false;
    return true;
}

AssociationEditor::Taking AssociationEditor::associate(std::string_view mime) {
    if (isAssociated(mime)) return Taking::AlreadyOurs;
    const std::vector<std::string> before = list_.defaultLines(mime);
    // The backup is saved before any line changes, so a failed save leaves the list untouched.
    if (!backups_.save(mime, encode(before))) return Taking::BackupNotKept;
    // Every line of the type is ours, whichever of them a desktop reads.
    const std::string ours = std::string(mime) + "=" + desktopId_ + ";";
    const bool added =
        list_.setDefaultLines(mime, std::vector<std::string>(std::max<std::size_t>(before.size(), 1), ours));
    return added ? Taking::TakenWithNewSection : Taking::Taken;
}

void AssociationEditor::restore(std::string_view mime, bool forgetBackup, WithoutBackup withoutBackup) {
    // A type that has been taken over since is left alone, though its backup may still be
    // forgotten below.
    if (isAssociated(mime)) {
        const std::optional<std::string> backup = backups_.load(mime);
        if (backup) {
            // A value nobody could have backed up gives back "no default".
            list_.setDefaultLines(mime, decode(*backup, mime).value_or(std::vector<std::string>{}));
        } else if (withoutBackup == WithoutBackup::Drop) {
            list_.setDefaultLines(mime, {});
        }
    }
    if (forgetBackup) backups_.forget(mime);
}

std::string AssociationEditor::encode(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += ' ';
        for (const char ch : line) {
            const auto c = static_cast<unsigned char>(ch);
            if (plain(c)) {
                out += ch;
            } else {
                out += '%';
                // For example, a blank (0x20) becomes "%20" and '%' itself becomes "%25".
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            }
        }
    }
    return out;
}

std::optional<std::vector<std::string>> AssociationEditor::decode(std::string_view value,
                                                                  std::string_view mime) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < value.size()) {
        std::size_t end = value.find(' ', start);
        if (end == std::string_view::npos) end = value.size();
        const std::string_view word = value.substr(start, end - start);
        std::string line;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (word[i] != '%') {
                line += word[i];
                continue;
            }
            // Both hex digits must fit inside the word, so a trailing "%" or "%4" rejects the
            // whole value.
            if (i + 2 >= word.size()) return std::nullopt;
            const int hi = hexValue(word[i + 1]);
            const int lo = hexValue(word[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            line += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
        // A line end would make a line of its own; a lone CR is just a byte.
        if (line.find('\n') != std::string::npos) return std::nullopt;
        if (MimeAppsList::keyOf(line) != mime) return std::nullopt;
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

}  // namespace myravia

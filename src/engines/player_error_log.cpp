/*
 * Keeps the player-errors log as a plain text file at one path; each call opens the file anew to
 * test, delete, append to or read it.
 */
#include "player_error_log.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace myravia {

bool PlayerErrorLog::Exists() const {
    std::error_code ec;
    // A missing file, or one that cannot be examined, reads as absent without throwing.
    return std::filesystem::is_regular_file(path_, ec);
}

void PlayerErrorLog::Delete() const {
    std::error_code ec;
    // Removal errors, including a missing file, are ignored.
    std::filesystem::remove(path_, ec);
}

bool PlayerErrorLog::Append(const std::string& date, const std::string& description) const {
    std::string clean = description;
    for (char& c : clean)
        if (c == '\n' || c == '\r') c = ' ';
    std::string cleanDate = date;
    for (char& c : cleanDate)
        if (c == '|' || c == '\n' || c == '\r') c = ' ';
    // Binary mode writes '\n' unchanged, so each line ends in a single newline on every platform.
    std::ofstream out(path_, std::ios::app | std::ios::binary);
    if (!out) return false;
    out << cleanDate << '|' << clean << '\n';
    return static_cast<bool>(out);
}

std::vector<std::pair<std::string, std::string>> PlayerErrorLog::Read() const {
    std::vector<std::pair<std::string, std::string>> rows;
    std::ifstream in(path_, std::ios::binary);
    if (!in) return rows;
    std::string line;
    while (std::getline(in, line)) {
        // Lines ending in "\r\n" are read the same as those ending in "\n".
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // After Append the date holds no "|", so a "|" inside a description stays in the second
        // field.
        const std::size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        rows.emplace_back(line.substr(0, bar), line.substr(bar + 1));
    }
    return rows;
}

std::string PlayerErrorLog::Now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char text[32];
    // The formatted text is 19 characters and fits the buffer.
    std::strftime(text, sizeof text, "%m/%d/%Y %H:%M:%S", &tm);
    return text;
}

}  // namespace myravia

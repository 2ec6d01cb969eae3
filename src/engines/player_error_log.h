#pragma once

#include <string>
#include <utility>
#include <vector>

namespace myravia {

// The player-errors log: a text file of "date|description" lines written
// during a playlist run and shown when the run ends.
class PlayerErrorLog {
public:
    static constexpr const char* kFileName = "PLAYER.LOG";

    explicit PlayerErrorLog(std::string path) : path_(std::move(path)) {}

    const std::string& Path() const { return path_; }
    bool Exists() const;
    // Deletes the file when it exists.
    void Delete() const;
    // Appends one line. Line breaks (and a "|" in the date) become blanks so
    // that the line reads back as the same two fields.
    bool Append(const std::string& date, const std::string& description) const;
    // The rows in file order, split at the first "|"; lines without one are
    // skipped. A file that cannot be opened gives no rows.
    std::vector<std::pair<std::string, std::string>> Read() const;

    // The current local date and time in the log's format.
    static std::string Now();

private:
    std::string path_;
};

}  // namespace myravia

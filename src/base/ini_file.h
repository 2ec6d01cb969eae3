#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// Read-only INI-style file with the private-profile rules that skins, playlists
// and the guide's start-location file are written for: section and key names
// match without regard to case, the first section and the first key of a name
// win, integers are the decimal digits at the start of the value, and strings
// are cut to the caller's buffer length minus one character.
class IniFile {
public:
    // Size of the buffer skins pass; longer values come back cut to 254 characters.
    static constexpr std::size_t kDefaultBufferLength = 255;

    IniFile() = default;

    // Parses text already in memory (a UTF-8 byte order mark is skipped).
    static IniFile parse(std::string_view text);
    // Reads a file; a missing or unreadable file gives an empty IniFile.
    static IniFile load(const std::string& path);

    bool loaded() const { return loaded_; }

    int getInt(std::string_view section, std::string_view key, int defaultValue) const;
    std::string getString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::size_t bufferLength = kDefaultBufferLength) const;
    // True when the section holds the key: callers that must tell a missing key from an empty value.
    bool hasKey(std::string_view section, std::string_view key) const;
    // Key names of a section, in file order (empty when the section is missing).
    std::vector<std::string> keys(std::string_view section) const;

    // Converts the decimal digits at the start of text (after blanks and one sign).
    static int leadingInt(std::string_view text);
    // Cuts text to at most maxChars characters, never inside a UTF-8 sequence.
    static std::string cutCharacters(std::string_view text, std::size_t maxChars);

private:
    struct Entry {
        std::string key;
        std::string value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    const Section* findSection(std::string_view name) const;
    const Entry* findEntry(std::string_view section, std::string_view key) const;

    std::vector<Section> sections_;
    bool loaded_ = false;
};

// The two platform-style calls, reading the file on every call.
int readIniInt(std::string_view section, std::string_view key, int defaultValue, const std::string& path);
std::string readIniString(std::string_view section, std::string_view key, std::string_view defaultValue,
                          std::size_t bufferLength, const std::string& path);

}  // namespace myravia

/*
 * Turns the text of a ".ypl" playlist into media entries. The text is read as INI and the number
 * of entries is worked out from the "PlayList" section. Each index from 1 to that number becomes
 * one entry, with "Unknown" or 0 for keys that are absent. playlistName derives the name from the
 * file path alone.
 */
#include "yahoo_playlist.h"

#include "base/ascii_text.h"
#include "base/ini_file.h"

#include <algorithm>
#include <cctype>

namespace myravia {

namespace {

constexpr std::string_view kSection = "PlayList";

constexpr std::string_view kEntryKeys[] = {"File", "Title", "Artist", "Album", "Length"};

// Highest number that ends an entry key of the section ("File12" -> 12):
// entries past it hold only defaults, so a hostile count is not walked to
// its end. Other keys ("x999999999") do not count.
long long highestIndex(const IniFile& ini) {
    long long highest = 0;
    for (const std::string& key : ini.keys(kSection)) {
        std::size_t i = key.size();
        while (i > 0 && std::isdigit(static_cast<unsigned char>(key[i - 1]))) --i;
        // Keys with no digits, or with more than nine, are passed over, which keeps the stoll
        // below within range.
        if (i == key.size() || key.size() - i > 9) continue;
        const std::string_view name = std::string_view(key).substr(0, i);
        if (std::none_of(std::begin(kEntryKeys), std::end(kEntryKeys),
                         [name](std::string_view k) { return equalsNoCase(name, k); }))
            continue;
        highest = std::max(highest, std::stoll(key.substr(i)));
    }
    return highest;
}

}  // namespace

std::vector<std::unique_ptr<MediaEntry>> YahooPlaylist::parse(std::string_view text) {
    std::vector<std::unique_ptr<MediaEntry>> entries;
    const IniFile ini = IniFile::parse(text);
    // With NumberOfEntries=1000000 and "File3" as the highest key, count is 3; a missing or
    // negative NumberOfEntries makes the loop add nothing.
    const long long count =
        std::min<long long>({ini.getInt(kSection, "NumberOfEntries", 0), highestIndex(ini), kMaxEntries});
    const std::size_t buffer = kMaxText + 1;
    for (long long i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        auto e = std::make_unique<MediaEntry>();
        e->file = ini.getString(kSection, "File" + n, "Unknown", buffer);
        e->title = ini.getString(kSection, "Title" + n, "Unknown", buffer);
        e->author = ini.getString(kSection, "Artist" + n, "Unknown", buffer);
        e->copyright = ini.getString(kSection, "Album" + n, "Unknown", buffer);
        e->length = ini.getInt(kSection, "Length" + n, 0);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::string YahooPlaylist::playlistName(const std::string& path) {
    // Both separators are accepted: "C:\lists\Party.ypl" gives "Party"; dot > 0 keeps a name such
    // as ".ypl" whole.
    std::size_t start = path.find_last_of("/\\");
    start = start == std::string::npos ? 0 : start + 1;
    std::string name = path.substr(start);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return name;
}

}  // namespace myravia

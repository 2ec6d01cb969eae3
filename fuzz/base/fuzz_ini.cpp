// Hostile INI text: lookups never crash and cut strings to the buffer.
#include "base/ini_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const myravia::IniFile ini = myravia::IniFile::parse(text);
    // The names include a lower-case variant and the empty name, so lookups also run on sections
    // the text may or may not hold.
    for (const char* section : {"Main", "main", "URL", "", "Player"}) {
        for (const std::string& key : ini.keys(section)) {
            ini.getInt(section, key, 0);
            // The limit works as a buffer size with one byte kept back: 255 leaves at most 254
            // characters of up to four bytes each (1016 bytes), and 1 leaves room for none.
            if (ini.getString(section, key, "", 255).size() > 254 * 4) std::abort();
            if (!ini.getString(section, key, "", 1).empty()) std::abort();
        }
        ini.getString(section, "Width", "d");
    }
    myravia::IniFile::leadingInt(text);
    return 0;
}

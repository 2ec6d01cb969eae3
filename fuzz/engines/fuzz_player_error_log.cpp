// Reads arbitrary bytes as the player-errors log; nothing may crash.
#include "engines/player_error_log.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/mv_fuzz_log_" + std::to_string(::getpid());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (const auto& [date, description] : myravia::PlayerErrorLog(path).Read())
        if (date.find('|') != std::string::npos) __builtin_trap();  // split at the first bar
    return 0;
}

// Parses arbitrary text as the player's command line; nothing may crash, and
// a path to play never keeps a double quote.
#include "shell/command_line.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const myravia::CommandLine::Request r = myravia::CommandLine::Parse(text);
    if (r.path.find('"') != std::string::npos) __builtin_trap();
    if (r.action != myravia::CommandLine::Action::kPlay && !r.path.empty()) __builtin_trap();
    return 0;
}

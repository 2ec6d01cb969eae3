// Hostile command lines: parsing, targets and hand-over payloads never crash;
// a payload is a part of the text, or the absolute path of a file that exists.
#include "base/command_line.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const myravia::CommandLine cl(text);
    cl.uninstallRequested();
    const std::string target = cl.playTarget();
    if (target.find('"') != std::string::npos) std::abort();
    const std::string payload = cl.handOverPayload();
    if (payload.size() > cl.text().size()) {
        std::error_code ec;
        if (payload.front() != '/' || payload.find('\0') != std::string::npos ||
            !std::filesystem::exists(payload, ec))
            std::abort();
    }
    return 0;
}

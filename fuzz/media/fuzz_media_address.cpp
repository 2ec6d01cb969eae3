// Feeds arbitrary text to the address gate from every origin. Whatever it
// admits is a local absolute path without control bytes, or an address of a
// protocol we play; a network document never reaches a local file.
#include "media/media_address.h"

#include <cstdint>
#include <string>

namespace {

void Check(const std::string& text, myravia::AddressOrigin origin) {
    const auto gated = myravia::MediaAddress::Parse(text, origin);
    if (!gated) return;
    const std::string& target = gated->Target();
    if (target.empty()) __builtin_trap();
    for (unsigned char c : target)
        if (c < 0x20 || c == 0x7f) __builtin_trap();
    if (gated->IsLocalFile()) {
        if (target.front() != '/' || target.find("://") != std::string::npos) __builtin_trap();
        if (origin == myravia::AddressOrigin::NetworkDocument) __builtin_trap();
        return;
    }
    const std::string scheme = myravia::MediaAddress::SchemeOf(target);
    if (!myravia::MediaAddress::IsStreamingScheme(scheme) && scheme != "cdda") __builtin_trap();
    if (target.compare(scheme.size(), 3, "://") != 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Check(text, myravia::AddressOrigin::User);
    Check(text, myravia::AddressOrigin::LocalDocument);
    Check(text, myravia::AddressOrigin::NetworkDocument);
    if (const auto path = myravia::MediaAddress::FileUrlToPath(text))
        for (unsigned char c : *path)
            if (c < 0x20 || c == 0x7f) __builtin_trap();
    return 0;
}

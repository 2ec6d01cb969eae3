// What a guide movie or a guide profile hands the player: the relayed request
// text (parameters, base) and the "MVPlayer.inp" bytes. The first byte splits
// the input between them.
#include "guide/guide_locations.h"
#include "swf/host/relay_request.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const size_t split = 1 + (size - 1) * data[0] / 256;
    const std::string request(reinterpret_cast<const char*>(data + 1), split - 1);
    const std::string profile(reinterpret_cast<const char*>(data + split), size - split);

    const myravia::RelayRequest r = myravia::RelayRequest::Parse(request);
    if (r.Width() < 0 || r.Width() > 16384 || r.Height() < 0 || r.Height() > 16384) __builtin_trap();
    const std::string base = myravia::RelayRequest::DirectoryOf(request);
    (void)myravia::RelayRequest::Resolve(base, r.Address());

    const myravia::GuideLocations l =
        myravia::GuideLocations::Choose(request.substr(0, 40), &profile, data[0] & 1, "/usr/share/myravia/");
    // 260 characters, each of up to four bytes.
    if (l.top.size() > 4 * myravia::GuideLocations::kMaxLocation + 64) __builtin_trap();
    return 0;
}

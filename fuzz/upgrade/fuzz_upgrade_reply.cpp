// Hostile upgrade replies: the decision is always one of the allowed answers.
#include "upgrade/upgrade_decision.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using myravia::UpgradeDecision;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::string line = UpgradeDecision::FirstLine(body);
    for (int mode : {0, 1}) {
        const auto r = UpgradeDecision::Decide(false, line, "1.2.3", mode);
        const auto reply = UpgradeDecision::ParseReply(line);
        if (!r.answer.empty() && r.answer != "Unknown" && r.answer != reply.b) std::abort();
    }
    // The same text as a version on either side.
    UpgradeDecision::IsOlder(line, "1.0");
    UpgradeDecision::IsOlder("1.0", line);
    return 0;
}

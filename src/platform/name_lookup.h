#pragma once

#include <chrono>
#include <memory>
#include <string>

struct addrinfo;

namespace myravia {

// A host name's stream-socket addresses, found by a deadline: getaddrinfo
// has no time-out of its own, so a name that is not a numeric address is
// looked up on a thread of its own, which is left to finish alone when the
// deadline comes first.
class NameLookup {
public:
    struct Free {
        void operator()(addrinfo* a) const;
    };
    using Addresses = std::unique_ptr<addrinfo, Free>;

    // Nothing when the name did not resolve by the deadline.
    static Addresses Resolve(const std::string& host, int port,
                             std::chrono::steady_clock::time_point deadline);
};

}  // namespace myravia

#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace myravia::test {

// Another user's process (nobody) listening on a local socket, as anyone on
// the machine could where a folder lets them: it answers every read with the
// byte a running player sends for "taken". Needs root to become that user;
// killed when destroyed.
class ForeignListener {
public:
    static constexpr uid_t kUser = 65534;

    explicit ForeignListener(const std::string& path);
    ~ForeignListener();
    ForeignListener(const ForeignListener&) = delete;
    ForeignListener& operator=(const ForeignListener&) = delete;

    bool listening() const { return listening_; }
    // The bytes each connection made so far carried, in order. A connection of
    // its own, made last, tells when all the earlier ones have been counted.
    std::vector<long> connectionsSoFar();

private:
    std::string path_;
    pid_t pid_ = -1;
    int report_ = -1;
    bool listening_ = false;
};

}  // namespace myravia::test

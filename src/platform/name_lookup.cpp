/*
 * Resolves a host and port to stream-socket addresses, giving up at a deadline. A numeric address
 * is tried first with getaddrinfo alone, which needs no resolver. Any other name is looked up on a
 * detached thread while the caller waits on a shared PendingLookup until the deadline. The
 * shared_ptr keeps that state alive for whichever side finishes last. A caller that gives up marks
 * the lookup abandoned, and the thread then frees any result itself instead of publishing it.
 */
#include "platform/name_lookup.h"

#include <netdb.h>
#include <sys/socket.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace myravia {

namespace {

// All fields are guarded by the mutex; abandoned and done are each set once, by the caller and by
// the thread.
struct PendingLookup {
    std::mutex mutex;
    std::condition_variable doneChanged;
    bool done = false;
    bool abandoned = false;
    addrinfo* found = nullptr;
};

}  // namespace

void NameLookup::Free::operator()(addrinfo* a) const {
    if (a) ::freeaddrinfo(a);
}

NameLookup::Addresses NameLookup::Resolve(const std::string& host, int port,
                                          std::chrono::steady_clock::time_point deadline) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    const std::string service = std::to_string(port);
    // A numeric address needs no resolver.
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &found) == 0) return Addresses(found);
    hints.ai_flags = AI_NUMERICSERV;
    auto lookup = std::make_shared<PendingLookup>();
    try {
        std::thread([lookup, host, service, hints] {
            addrinfo* result = nullptr;
            // A failed lookup publishes null, so the caller sees the same empty result as a
            // timeout.
            if (::getaddrinfo(host.c_str(), service.c_str(), &hints, &result) != 0) result = nullptr;
            std::lock_guard lock(lookup->mutex);
            if (lookup->abandoned) {
                if (result) ::freeaddrinfo(result);
                return;
            }
            lookup->found = result;
            lookup->done = true;
            lookup->doneChanged.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // The thread could not be started: treated like a name that did not resolve.
        return nullptr;
    }
    std::unique_lock lock(lookup->mutex);
    // The predicate is checked under the lock, so a result published just before the wait starts
    // is not missed.
    if (!lookup->doneChanged.wait_until(lock, deadline, [&lookup] { return lookup->done; })) {
        lookup->abandoned = true;
        return nullptr;
    }
    // Moving found out leaves the shared state holding nothing the thread might also free.
    return Addresses(std::exchange(lookup->found, nullptr));
}

}  // namespace myravia

/*
 * Forwards SIGTERM, SIGINT and SIGHUP to the user-interface thread through a socket pair. The
 * handler writes the signal number as one byte into one end; a QSocketNotifier on the other end
 * reads it in the event loop and emits terminationRequested. The pair is process-wide and made
 * only once.
 */
#include "termination_signals.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace myravia {

namespace {
int g_fds[2] = {-1, -1};
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    // If no pair can be made, no handler is installed and the signals keep their default action.
    if (g_fds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0) return;
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);
    struct sigaction sa {};
    sa.sa_handler = &TerminationSignals::handler;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
    ::sigaction(SIGHUP, &sa, nullptr);
}

TerminationSignals::~TerminationSignals() {
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

void TerminationSignals::handler(int signalNumber) {
    // The signal number is sent as a single byte; SIGTERM, SIGINT and SIGHUP all fit in a char.
    const char c = static_cast<char>(signalNumber);
    // Only async-signal-safe work here.
    [[maybe_unused]] ssize_t n = ::write(g_fds[0], &c, 1);
}

void TerminationSignals::onReadable() {
    char c = 0;
    if (::read(g_fds[1], &c, 1) == 1) emit terminationRequested(c);
}

}  // namespace myravia

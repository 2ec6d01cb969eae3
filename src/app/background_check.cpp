/*
 * Runs the start-up upgrade check on a detached thread and turns the server's answer into
 * questions through the Environment. start copies the whole object into the thread, so the shared
 * state and the environment stay alive even if the application object goes first. A process-wide
 * counter marks threads that have not finished. run checks the shared exiting flag again after
 * every call that may block, so once the process is ending nothing more is shown, opened or
 * closed.
 */
#include "background_check.h"

#include "base/ascii_text.h"
#include "base/shared_state.h"

#include <atomic>
#include <cctype>
#include <thread>

namespace myravia {

BackgroundCheck::BackgroundCheck(std::shared_ptr<SharedState> shared, std::shared_ptr<Environment> env,
                                 std::string ownVersion)
    : shared_(std::move(shared)), env_(std::move(env)), ownVersion_(std::move(ownVersion)) {}

namespace {

// Process-wide count of started checks whose thread has not returned, shared by every
// BackgroundCheck.
std::atomic<int> g_running{0};

}  // namespace

void BackgroundCheck::start() const {
    // Raised before the thread exists, so anyRunning is already true when start returns.
    ++g_running;
    std::thread([copy = *this]() mutable {
        {
            // What the check holds goes before it counts as finished.
            BackgroundCheck check = std::move(copy);
            check.run();
        }
        --g_running;
    }).detach();
}

bool BackgroundCheck::anyRunning() { return g_running.load() > 0; }

void BackgroundCheck::run() {
    if (shared_->isExiting()) return;
    if (!env_->isConnected()) return;
    const UpgradeDecision::Result result = env_->query(ownVersion_, kPlayerCode, 1);
    if (shared_->isExiting()) return;

    // An empty answer means no upgrade, and the unknown marker (matched ignoring case) means the
    // server was not reached. Any other answer is offered only when the setting is 1, and is later
    // handed to openAddress.
    if (!result.answer.empty() && !equalsNoCase(result.answer, UpgradeDecision::kUnknown) &&
        env_->showUpgradeNotifySetting() == 1) {
        if (shared_->isExiting()) return;
        if (!env_->showUpgradeNotice()) return;
        if (shared_->isExiting()) return;
        // The exit answer is taken before the address is opened, but the close is posted only
        // afterwards.
        const bool exitNow = env_->askYesNo(kExitQuestion, false);
        if (shared_->isExiting()) return;
        env_->openAddress(result.answer);
        if (exitNow) env_->postCloseMainWindow();
        return;
    }
    if (equalsNoCase(result.answer, UpgradeDecision::kUnknown)) {
        if (shared_->isExiting()) return;
        // Yes continues with the shared connected state cleared; No closes the main window.
        if (env_->askYesNo(kUnknownQuestion, true)) {
            shared_->clearConnected();
        } else if (!shared_->isExiting()) {
            env_->postCloseMainWindow();
        }
    }
}

}  // namespace myravia

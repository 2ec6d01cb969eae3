#pragma once

#include "upgrade/upgrade_decision.h"

#include <memory>
#include <string>

namespace myravia {

class SharedState;

// The start-up worker: asks the upgrade server about the program itself and,
// unless the process is already ending, offers the upgrade or reports that
// the server could not be asked.
class BackgroundCheck {
public:
    static constexpr const char* kPlayerCode = "Quorvix";
    static constexpr const char* kExitQuestion =
        "To install properly, we higly recommend that you exit Myravia.  Do you want to exit?";
    static constexpr const char* kUnknownQuestion =
        "You are not connected to the Internet or the server is not responding. Would you like to continue?";

    // What the thread needs from the rest of the program; every call is made
    // from the worker thread, and the dialogs block it until answered.
    class Environment {
    public:
        virtual ~Environment() = default;
        virtual bool isConnected() = 0;
        virtual UpgradeDecision::Result query(const std::string& version, const std::string& code,
                                              int mode) = 0;
        virtual int showUpgradeNotifySetting() = 0;  // "Options"/"ShowUpgradeNotify"
        virtual bool showUpgradeNotice() = 0;        // the prompt; true for Yes
        virtual bool askYesNo(const std::string& text, bool information) = 0;
        virtual void openAddress(const std::string& address) = 0;
        virtual void postCloseMainWindow() = 0;
    };

    // The thread keeps what it uses alive: it may outlive the application object.
    BackgroundCheck(std::shared_ptr<SharedState> shared, std::shared_ptr<Environment> env,
                    std::string ownVersion);

    // The thread's whole life; returns when it has shown its last question.
    void run();
    // Runs a copy on a detached thread; it is never waited for.
    void start() const;
    // True while a started check's thread has not finished. Its query uses
    // the network classes, so the process must not take the application
    // down under it: the program ends without its destructors instead.
    static bool anyRunning();

private:
    std::shared_ptr<SharedState> shared_;
    std::shared_ptr<Environment> env_;
    std::string ownVersion_;
};

}  // namespace myravia

#pragma once

#include "base/command_line.h"
#include "base/settings_store.h"
#include "base/shared_state.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace myravia {

class AssociationService;
class BackgroundCheck;
class CheckEnvironment;
class DownloadCache;
class MainWindowLink;
class ModalUnwinder;
class SingleInstance;
class TerminationSignals;

// The application object: the player's process life from start-up to the
// shutdown saves. One per process.
class PlayerApp : public QObject {
    Q_OBJECT
public:
    using MainWindowFactory = std::function<std::unique_ptr<MainWindowLink>(PlayerApp&, const CommandLine&)>;

    static constexpr const char* kProgId = "Myravia.File";
    static constexpr const char* kNotConnectedQuestion =
        "You are not connected to the Internet. Would you like to continue?";

    struct Options {
        SettingsStore settings;                             // the user's tree unless a test gives a file
        QString instanceServerName;                         // empty: the user's socket
        std::string cacheFolder;                            // empty: the user's cache folder
        bool askQuestions = true;                           // tests answer start-up questions themselves
        std::function<bool(const std::string&)> askYesNo;   // start-up's own questions; null: a message box
        std::function<void(const std::string&)> showError;  // an upgrade query's error; null: a warning box
    };

    PlayerApp(CommandLine commandLine, Options options);
    ~PlayerApp() override;

    // Start-up; returns true when the event loop should run, false when the
    // process ends here (uninstall, hand-over, declined start). Shutdown must
    // still be called in both cases.
    bool startUp();
    // The shutdown saves; safe to call once whatever startUp returned.
    void shutDown();
    // startUp, event loop, shutDown.
    int exec();

    void setMainWindowFactory(MainWindowFactory factory) { factory_ = std::move(factory); }
    void setAssociations(std::unique_ptr<AssociationService> associations);
    AssociationService& associations() { return *associations_; }

    const SettingsStore& settings() const { return options_.settings; }
    SharedState& shared() { return *shared_; }
    // The one "connected" state the player's parts read: false once the user
    // chose to go on without the Internet (at start-up or after the upgrade
    // check), else the desktop's own answer.
    bool isConnected();
    DownloadCache* cache() { return cache_.get(); }
    MainWindowLink* mainWindow() { return mainWindow_.get(); }
    const CommandLine& commandLine() const { return commandLine_; }
    const std::string& ownVersion() const { return ownVersion_; }
    // Why start-up ended the process, for the log and the tests.
    const std::string& endReason() const { return endReason_; }
    // True when this player was opened beside a running one ("OpenNewWindow").
    bool anotherPlayerRunning() const { return anotherPlayerRunning_; }
    // A termination signal: every modal loop is cancelled, then the main
    // window closes as its close command does. Also what a second signal does.
    void requestEnd();
    bool ending() const { return ending_; }

private:
    bool ask(const std::string& text);
    void receive(const QString& pathOrAddress);

    CommandLine commandLine_;
    Options options_;
    std::shared_ptr<SharedState> shared_ = std::make_shared<SharedState>();
    std::string ownVersion_;
    std::string endReason_;
    bool cacheLoaded_ = false;
    bool anotherPlayerRunning_ = false;
    bool shutDown_ = false;
    bool ending_ = false;
    std::unique_ptr<AssociationService> associations_;
    // Writes the desktop entry while the window is made.
    std::thread registration_;
    std::unique_ptr<DownloadCache> cache_;
    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<TerminationSignals> signals_;
    std::unique_ptr<ModalUnwinder> unwinder_;
    std::unique_ptr<MainWindowLink> mainWindow_;
    MainWindowFactory factory_;
};

}  // namespace myravia

#pragma once

#include "background_check.h"
#include "base/settings_store.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace myravia {

class MainWindowLink;

// The background check's view of the program: every dialog and every touch of
// a window is carried over to the user-interface thread and waited for there.
class CheckEnvironment final : public BackgroundCheck::Environment {
public:
    // uiContext lives on the user-interface thread; mainWindow is asked for there,
    // and only while uiContext exists.
    CheckEnvironment(QObject* uiContext, SettingsStore settings, std::function<MainWindowLink*()> mainWindow);

    bool isConnected() override;
    UpgradeDecision::Result query(const std::string& version, const std::string& code, int mode) override;
    int showUpgradeNotifySetting() override;
    bool showUpgradeNotice() override;
    bool askYesNo(const std::string& text, bool information) override;
    void openAddress(const std::string& address) override;
    void postCloseMainWindow() override;

    // Only web addresses are handed to the desktop's default handler.
    static bool isOpenableAddress(const std::string& address);

private:
    // Runs f on the user-interface thread and waits for it.
    void onUiThread(const std::function<void()>& f);

    QPointer<QObject> ui_;
    const SettingsStore settings_;
    std::function<MainWindowLink*()> mainWindow_;
};

}  // namespace myravia

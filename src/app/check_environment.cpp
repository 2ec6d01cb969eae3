/*
 * Implements the background check's environment for the Qt program. Dialogs, the connection check
 * and window calls go through onUiThread: it runs them directly on the user-interface thread, or
 * blocks the worker until the queued call has finished. Settings reads and the upgrade query run
 * on the calling thread. If the user-interface object is gone, the wrapped call is skipped and
 * each method returns its starting value.
 */
#include "check_environment.h"

#include "ui/main_window_link.h"
#include "options/prompt_dialog.h"
#include "platform/connection_state.h"
#include "base/settings_store.h"
#include "upgrade/upgrade_query.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QThread>
#include <QUrl>

namespace myravia {

CheckEnvironment::CheckEnvironment(QObject* uiContext, SettingsStore settings,
                                   std::function<MainWindowLink*()> mainWindow)
    : ui_(uiContext), settings_(std::move(settings)), mainWindow_(std::move(mainWindow)) {}

void CheckEnvironment::onUiThread(const std::function<void()>& f) {
    QObject* ui = ui_.data();
    // With no user-interface object nothing runs: isConnected then reports true and both questions
    // report No.
    if (!ui) return;
    // A blocking queued call made from the user-interface thread would wait on itself, so such
    // calls run directly.
    if (QThread::currentThread() == ui->thread()) {
        f();
        return;
    }
    // Checked again on the user-interface thread: the object may be gone by then.
    QPointer<QObject> guard = ui_;
    // f is captured by reference; the blocking connection keeps this call waiting until the lambda
    // has finished, so f is still in scope when it runs.
    QMetaObject::invokeMethod(
        ui,
        [&f, guard] {
            if (guard) f();
        },
        Qt::BlockingQueuedConnection);
}

bool CheckEnvironment::isConnected() {
    bool connected = true;
    onUiThread([&] { connected = ConnectionState::isConnected(); });
    return connected;
}

UpgradeDecision::Result CheckEnvironment::query(const std::string& version, const std::string& code,
                                                int mode) {
    // Each call builds a new query, with its server read from the settings at that moment.
    return UpgradeQuery(UpgradeQuery::serverFromSettings(settings_)).run(version, code, mode);
}

int CheckEnvironment::showUpgradeNotifySetting() {
    return settings_.readInt("Options", "ShowUpgradeNotify", 1);
}

bool CheckEnvironment::showUpgradeNotice() {
    bool yes = false;
    onUiThread([&] {
        PromptDialog dialog(PromptDialog::Kind::Upgrade, settings_);
        yes = dialog.run() == PromptDialog::Result::Yes;
    });
    return yes;
}

bool CheckEnvironment::askYesNo(const std::string& text, bool information) {
    bool yes = false;
    onUiThread([&] {
        QMessageBox box(information ? QMessageBox::Information : QMessageBox::Question,
                        QStringLiteral("Myravia"), QString::fromStdString(text),
                        QMessageBox::Yes | QMessageBox::No);
        yes = box.exec() == QMessageBox::Yes;
    });
    return yes;
}

bool CheckEnvironment::isOpenableAddress(const std::string& address) {
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A file or mailto address, or a web scheme with no host, is refused.
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

void CheckEnvironment::openAddress(const std::string& address) {
    if (!isOpenableAddress(address)) return;
    onUiThread([&] { QDesktopServices::openUrl(QUrl(QString::fromStdString(address))); });
}

void CheckEnvironment::postCloseMainWindow() {
    onUiThread([&] {
        // The window is looked up only here, on the user-interface thread; if none is returned,
        // the close is skipped.
        if (MainWindowLink* w = mainWindow_()) w->PostClose();
    });
}

}  // namespace myravia

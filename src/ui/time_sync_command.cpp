/*
 * Runs a time synchronisation off the window thread and reports back. Start reads the server
 * setting and launches a thread that writes into a shared Result. When that thread finishes,
 * Report runs on this object's thread, shows a message through show_ or a message box, and emits
 * Finished. running_ counts runs that have started but not yet been reported.
 */
#include "ui/time_sync_command.h"

#include <QMessageBox>
#include <QThread>

#include "base/settings_store.h"

namespace myravia {

TimeSyncCommand::TimeSyncCommand(const SettingsStore* settings, std::shared_ptr<SystemClock> clock,
                                 QObject* parent)
    : QObject(parent), settings_(settings), clock_(std::move(clock)) {}

void TimeSyncCommand::Start(bool showResult) {
    const std::string server =
        TimeSync::ServerFrom(settings_ ? settings_->readString("Settings", "TimeServer", "") : std::string());
    // The result is shared so that both the thread's lambda and the finished handler still hold it
    // after Start returns.
    auto result = std::make_shared<TimeSync::Result>();
    // The thread shares nothing with windows: its own copies, and the clock.
    QThread* thread = QThread::create([server, clock = clock_, timeout = timeout_, result] {
        *result = TimeSync::Run(server, *clock, timeout);
    });
    ++running_;
    // Queued to this object's thread; dropped if this object is gone by then.
    connect(thread, &QThread::finished, this, [this, result, showResult] { Report(*result, showResult); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TimeSyncCommand::Report(const TimeSync::Result& result, bool showResult) {
    // Decremented first, so Running() already leaves this run out while a modal box is open and
    // when Finished fires.
    --running_;
    // When MessageFor gives no message, nothing is shown, but Finished is still emitted.
    if (const auto message = TimeSync::MessageFor(result, showResult)) {
        if (show_) {
            show_(*message);
        } else {
            const QString caption = QStringLiteral("Myravia Player");
            const QString text = QString::fromStdString(message->text);
            switch (message->icon) {
            case TimeSync::Icon::None:
                QMessageBox(QMessageBox::NoIcon, caption, text, QMessageBox::Ok).exec();
                break;
            case TimeSync::Icon::Error: QMessageBox::critical(nullptr, caption, text); break;
            case TimeSync::Icon::Information: QMessageBox::information(nullptr, caption, text); break;
            }
        }
    }
    emit Finished(result.outcome);
}

}  // namespace myravia

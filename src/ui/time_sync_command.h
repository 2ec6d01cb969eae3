#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/time_sync.h"

namespace myravia {

class SettingsStore;

// The atomic-time command: each start runs one TimeSync on a thread of its
// own, so the window stays responsive while the server is reached; the
// result comes back to this object's thread, which shows the message.
class TimeSyncCommand : public QObject {
    Q_OBJECT
public:
    using MessageShow = std::function<void(const TimeSync::Message&)>;

    TimeSyncCommand(const SettingsStore* settings, std::shared_ptr<SystemClock> clock,
                    QObject* parent = nullptr);

    // Returns at once; two starts run two threads.
    void Start(bool showResult);

    // Replaces the message box (tests).
    void SetMessageShow(MessageShow show) { show_ = std::move(show); }
    void SetClock(std::shared_ptr<SystemClock> clock) { clock_ = std::move(clock); }
    void SetTimeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }
    // Threads started and not yet reported back.
    int Running() const { return running_; }

signals:
    void Finished(TimeSync::Outcome outcome);

private:
    void Report(const TimeSync::Result& result, bool showResult);

    const SettingsStore* settings_;
    std::shared_ptr<SystemClock> clock_;
    MessageShow show_;
    std::chrono::milliseconds timeout_ = TimeSync::kTimeout;
    int running_ = 0;
};

}  // namespace myravia

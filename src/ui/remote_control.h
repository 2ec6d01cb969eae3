#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <string>

#include "media/remote_player.h"
#include "ui/remote_rules.h"

namespace myravia {

class MainFrame;
class RemoteBus;

// The main frame as a desktop remote control drives it: requests press the
// player pane's transport buttons, and the pane's state is watched and
// announced on the bus when it changes.
class RemoteControl : public QObject, public RemotePlayer {
    Q_OBJECT
public:
    static constexpr int kWatchMs = 250;

    explicit RemoteControl(MainFrame* frame, QObject* parent = nullptr);
    ~RemoteControl() override;

    // Announcements go here from now on (null: nowhere).
    void SetBus(RemoteBus* bus);
    // Reads the state now and announces what changed.
    void Refresh();

    // RemotePlayer.
    RemoteState State() override;
    std::int64_t PositionUs() override;
    void Command(RemoteCommand command) override;
    void SeekBy(std::int64_t offsetUs) override;
    void SetPosition(const std::string& trackId, std::int64_t positionUs) override;
    void SetVolume(double volume) override;
    void Raise() override;
    void Quit() override;

private:
    PlayerFacts Facts() const;
    void Press(PlayerPaneCommand command);
    void Apply(const RemoteRules::SeekPlan& plan);

    QPointer<MainFrame> frame_;
    RemoteBus* bus_ = nullptr;
    QTimer watch_;
    RemoteState announced_;
    std::uint64_t clipNumber_ = 0;
    std::string clipAddress_;
    std::int64_t positionUs_ = 0;
    std::chrono::steady_clock::time_point positionAt_{};
};

}  // namespace myravia

/*
 * Connects a remote bus to the main frame's player pane. While a bus is set, a 250 ms timer calls
 * Refresh. Refresh rebuilds the state from the pane, compares it with the last announced state,
 * sends Changed with the change bits and sends Seeked when the position jumped. Requests act on
 * the pane through its button commands, SeekTo or SetVolumeLevel, and button presses and volume
 * changes refresh at once. frame_ is a QPointer, so every access checks for a vanished frame.
 */
#include "remote_control.h"

#include <QMetaObject>

#include <cmath>

#include "engines/media_engine.h"
#include "engines/media_view.h"
#include "media/media_entry.h"
#include "media/remote_bus.h"
#include "ui/main_frame.h"
#include "ui/player_pane.h"

namespace myravia {

RemoteControl::RemoteControl(MainFrame* frame, QObject* parent) : QObject(parent), frame_(frame) {
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, &RemoteControl::Refresh);
}

RemoteControl::~RemoteControl() = default;

void RemoteControl::SetBus(RemoteBus* bus) {
    bus_ = bus;
    // Resetting the baseline here means the new bus hears only changes made after it is attached.
    announced_ = State();
    positionUs_ = PositionUs();
    positionAt_ = std::chrono::steady_clock::now();
    if (bus_) watch_.start();
    else
        watch_.stop();
}

PlayerFacts RemoteControl::Facts() const {
    PlayerFacts f;
    PlayerPane* pane = frame_ ? frame_->Player() : nullptr;
    if (!pane) return f;
    MediaView* view = pane->View();
    // Play state, duration and tags are read only from a ready engine; otherwise they keep
    // PlayerFacts' defaults.
    f.engineReady = view && view->CurrentEngine() && view->CurrentEngine()->IsReady();
    f.playMode = pane->GetPlayMode();
    f.address = pane->CurrentAddress();
    f.volumeLevel = pane->VolumeLevel();
    f.muted = pane->IsMuted();
    if (f.engineReady) {
        f.playState = view->GetPlayState();
        f.durationSeconds = view->GetDuration();
        f.title = view->GetTitle();
        f.author = view->GetAuthor();
        f.album = view->GetAlbum();
        // An engine that has not read the tags yet: a library entry has its own.
        if (const MediaEntry* entry = pane->GetCurrentEntry()) {
            if (f.title.empty()) f.title = entry->ShownTitle();
            if (f.author.empty()) f.author = entry->author;
            if (f.album.empty()) f.album = entry->album;
        }
    }
    return f;
}

RemoteState RemoteControl::State() {
    PlayerFacts facts = Facts();
    // A clip keeps its number while it stays open; another address is another clip.
    if (facts.address != clipAddress_) {
        clipAddress_ = facts.address;
        // Any call to State may advance the number. The first call that sees a new address takes
        // it from 0 to 1, and an empty address at start keeps 0.
        ++clipNumber_;
    }
    return RemoteRules::StateFor(facts, clipNumber_);
}

std::int64_t RemoteControl::PositionUs() {
    PlayerPane* pane = frame_ ? frame_->Player() : nullptr;
    if (!pane || !pane->View()) return 0;
    const double seconds = pane->View()->GetPosition();
    // NaN, infinite, zero or negative positions report 0. The cap keeps llround within range: 2.5
    // s gives 2500000.
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return std::llround(std::min(seconds, 1e9) * 1e6);
}

void RemoteControl::Refresh() {
    const RemoteState now = State();
    const std::int64_t position = PositionUs();
    const auto at = std::chrono::steady_clock::now();
    // The time since the last sample lets Jumped compare actual progress with what playback would
    // have covered.
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(at - positionAt_).count();
    const unsigned changes = now.ChangesFrom(announced_);
    // A track change or a stopped clip never counts as a seek.
    const bool sameClip = (changes & kRemoteTrack) == 0;
    const bool jumped =
        sameClip && now.status != RemoteStatus::Stopped &&
        RemoteRules::Jumped(positionUs_, position, elapsed, announced_.status == RemoteStatus::Playing);
    // Press and SetVolume also call this with no bus: the baseline advances and nothing is sent.
    announced_ = now;
    positionUs_ = position;
    positionAt_ = at;
    if (!bus_) return;
    if (changes != kRemoteNothing) bus_->Changed(now, changes);
    if (jumped) bus_->Seeked(position);
}

void RemoteControl::Press(PlayerPaneCommand command) {
    if (PlayerPane* pane = frame_ ? frame_->Player() : nullptr)
        pane->OnButtonCommand(ToCommandId(command), nullptr);
    // Refreshing here announces the press without waiting for the next 250 ms tick.
    Refresh();
}

void RemoteControl::Command(RemoteCommand command) {
    // A command with no matching button does nothing, not even a refresh.
    if (const auto button = RemoteRules::ButtonFor(command, State())) Press(*button);
}

void RemoteControl::Apply(const RemoteRules::SeekPlan& plan) {
    using Kind = RemoteRules::SeekPlan::Kind;
    // A seek plan does not refresh; the next tick reports the jump. Any other plan kind does
    // nothing.
    if (plan.kind == Kind::Next) {
        Press(PlayerPaneCommand::Next);
    } else if (plan.kind == Kind::Seek) {
        if (PlayerPane* pane = frame_ ? frame_->Player() : nullptr) pane->SeekTo(plan.seconds);
    }
}

void RemoteControl::SeekBy(std::int64_t offsetUs) {
    Apply(RemoteRules::SeekBy(State(), PositionUs(), offsetUs));
}

void RemoteControl::SetPosition(const std::string& trackId, std::int64_t positionUs) {
    Apply(RemoteRules::SetPosition(State(), trackId, positionUs));
}

void RemoteControl::SetVolume(double volume) {
    // With no level for this state, nothing changes.
    const auto level = RemoteRules::LevelFor(State(), volume);
    PlayerPane* pane = frame_ ? frame_->Player() : nullptr;
    if (!level || !pane) return;
    pane->SetVolumeLevel(*level);
    Refresh();
}

void RemoteControl::Raise() {
    if (!frame_) return;
    // The window is restored from minimized first so that raising and activating show it.
    if (frame_->isMinimized()) frame_->showNormal();
    frame_->raise();
    frame_->activateWindow();
}

void RemoteControl::Quit() {
    if (frame_) frame_->RunCommand(FrameCommand::Close);
}

}  // namespace myravia

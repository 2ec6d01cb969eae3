// Commands that reach past the window: media to open, the audio CD, skins,
// the options sheets and the atomic-time command.
#include "main_frame.h"

#include <filesystem>

#include "base/settings_store.h"
#include "browser/open_location_dialog.h"
#include "media/track_address.h"
#include "media/media_kinds.h"
#include "library/audio_cd_list_view.h"
#include "library/media_library_pane.h"
#include "options/options_link.h"
#include "skin/skin_manager.h"
#include "ui/time_sync_command.h"

namespace myravia {

bool MainFrame::RunToolCommand(FrameCommand command) {
    switch (command) {
    case FrameCommand::CdAudio: StartAudioCd(QString()); return true;
    case FrameCommand::OpenCd:
        // A skin's CD button: the player shows while the disc starts.
        ShowPane(FrameCommand::Player);
        StartAudioCd(QString());
        return true;
    case FrameCommand::OpenFile:
        if (settings_) {
            OpenLocationDialog dialog(*settings_, this);
            if (dialog.exec() == QDialog::Accepted) OpenLocation(dialog.Address());
        }
        return true;
    case FrameCommand::ShowThumbnail:
        if (settings_)
            settings_->writeInt("Settings", "ShowThumbnails",
                                Setting("Settings", "ShowThumbnails", 1) != 0 ? 0 : 1);
        CloseThumbnail();
        return true;
    case FrameCommand::ChangeSkin:
    case FrameCommand::RemoveSkin:
        Manager().ExecuteSkinCommand(CommandOf<SkinCommand>(ToCommandId(command)), this);
        return true;
    case FrameCommand::Options:
        if (options_) options_->OpenOptions(OptionsPage::General);
        return true;
    case FrameCommand::About:
        if (options_) options_->OpenOptions(OptionsPage::About);
        return true;
    case FrameCommand::Diagnostics:
        if (options_) options_->OpenDiagnostics();
        return true;
    case FrameCommand::SyncTime:
        if (clock_) AtomicTime()->Start(true);
        return true;
    default: return false;
    }
}

TimeSyncCommand* MainFrame::AtomicTime() {
    if (!timeSync_) timeSync_ = new TimeSyncCommand(settings_, clock_, this);
    return timeSync_;
}

int MainFrame::CdTrackOf(const std::string& path) {
    const std::filesystem::path name(path);
    if (SelectEngine(name.filename().string()) != EngineKind::AudioCd) return 0;
    return TrackAddress::Parse(path);
}

// Posted, as the library's tree window gets it: the menu that asked closes first.
void MainFrame::StartAudioCd(const QString& track) {
    QMetaObject::invokeMethod(
        this,
        [this, track] {
            if (!library_) return;
            library_->onAudioCdOpened(track);
            // Nothing to play: the library shows why.
            if (!library_->cdTrackView()->hasTracks()) RunCommand(FrameCommand::Library);
        },
        Qt::QueuedConnection);
}

}  // namespace myravia

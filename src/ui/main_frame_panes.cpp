// The main window's panes: which one shows, and the thumbnail player that
// keeps a playing picture in sight while the player pane is hidden.
#include "main_frame.h"

#include <map>

#include "engines/media_view.h"
#include "guide/guide_pane.h"
#include "library/media_library_pane.h"
#include "ui/player_pane.h"
#include "ui/thumbnail_player_dialog.h"

namespace myravia {

bool MainFrame::RunPaneCommand(FrameCommand command) {
    switch (command) {
    case FrameCommand::Guide:
    case FrameCommand::ToggleGuide:
    case FrameCommand::GuidePlayer: {
        const bool guideBefore = panes_.Visible() == PaneSwitch::Pane::Guide;
        ShowPane(command == FrameCommand::ToggleGuide ? FrameCommand::Guide : command);
        // The user asks for the guide: its start, when it was already shown
        // or when a page of it was left open (a page has no menu of its own).
        if (panes_.Visible() == PaneSwitch::Pane::Guide && (guideBefore || guide_->ShowsPage()) &&
            !guide_->IsAtStart())
            guide_->ShowStart();
        return true;
    }
    case FrameCommand::Player:
    case FrameCommand::Library:
    case FrameCommand::Favorites: ShowPane(command); return true;
    case FrameCommand::TogglePlay: ShowPane(FrameCommand::Player); return true;
    case FrameCommand::SwapPlayerLibrary: {
        const PaneSwitch::Pane before = panes_.Visible();
        const PaneSwitch::Pane after = panes_.Apply(command);
        PaneWidget(before)->hide();
        PaneWidget(after)->show();
        if (after == PaneSwitch::Pane::Player) CloseThumbnail();
        if (after == PaneSwitch::Pane::Library) {
            SetToggle("ToggleFavorites", false);
            SetToggle("TogglePlay", true);
        }
        return true;
    }
    default: return false;
    }
}

QWidget* MainFrame::PaneWidget(PaneSwitch::Pane pane) const {
    switch (pane) {
    case PaneSwitch::Pane::Player: return player_;
    case PaneSwitch::Pane::Library: return library_;
    default: return guide_;
    }
}

void MainFrame::ShowPane(FrameCommand command) {
    const PaneSwitch::Pane before = panes_.Visible();
    const PaneSwitch::Pane after = panes_.Apply(command);
    if (after == before) return;
    PaneWidget(before)->hide();
    if (before == PaneSwitch::Pane::Player && after == PaneSwitch::Pane::Guide) {
        const QRect remembered = player_->RememberedFrameRect();
        if (remembered.isValid()) MoveFrame(remembered);
        player_->ForgetRememberedFrame();
    }
    if (before == PaneSwitch::Pane::Player) OpenThumbnail();
    static const std::map<PaneSwitch::Pane, const char*> toggles = {
        {PaneSwitch::Pane::Player, "TogglePlay"},
        {PaneSwitch::Pane::Guide, "ToggleGuide"},
        {PaneSwitch::Pane::Library, "ToggleFavorites"}};
    // The guide's button stays on while the guide is away from its start: it goes back there.
    SetToggle(toggles.at(after), after == PaneSwitch::Pane::Guide && !guide_->IsAtStart());
    SetToggle(toggles.at(before), true);
    if (after == PaneSwitch::Pane::Player && player_->MediaSize().isValid())
        player_->OnPictureSize(PictureSizeKind::Native, player_->MediaSize().width(),
                               player_->MediaSize().height());
    PaneWidget(after)->show();
    PaneWidget(after)->raise();
    if (after == PaneSwitch::Pane::Player) {
        CloseThumbnail();
        // Its keys (Space, the arrows, M) work from now on.
        player_->setFocus(Qt::OtherFocusReason);
    } else {
        PlaceThumbnail();  // inside the window it stays above the pane shown
    }
    if (after == PaneSwitch::Pane::Guide) StartPendingGuide();
}

void MainFrame::OpenThumbnail() {
    CloseThumbnail();
    // Full screen holds the picture until it ends.
    if (fullScreen_) return;
    MediaView* view = player_->View();
    if (view->GetPlayState() != PlayState::Playing || Setting("Settings", "ShowThumbnails", 1) == 0 ||
        !view->HasPicture())
        return;
    thumbnail_ = std::make_unique<ThumbnailPlayerDialog>(view, false, nullptr, this);
    PlaceThumbnail();
    thumbnail_->show();
}

// Beside the window where the window system lets us place it; otherwise in
// the corner of the pane shown, inside the window.
void MainFrame::PlaceThumbnail() {
    if (!thumbnail_) return;
    if (thumbnail_->isWindow()) thumbnail_->PlaceBeside(frameGeometry());
    else
        thumbnail_->PlaceInside(PaneWidget(panes_.Visible())->geometry());
}

void MainFrame::CloseThumbnail() {
    if (!thumbnail_) return;
    player_->TakeBackMediaView();
    thumbnail_.reset();
}

void MainFrame::ShowFullScreen(MediaView* view) {
    if (!view || thumbnail_ || fullScreen_) return;
    ThumbnailPlayerDialog dialog(
        view, true, [this] { player_->TakeBackMediaView(); }, this);
    // The player's keys work over the picture too.
    dialog.SetKeyHandler(
        [this](int key, Qt::KeyboardModifiers modifiers) { return player_->RunKey(key, modifiers); });
    fullScreen_ = &dialog;
    dialog.exec();
    // Keys pressed in full screen went to the dialog: the window takes them again.
    activateWindow();
}

void MainFrame::OnClipFinished() {
    CloseThumbnail();
    if (fullScreen_) fullScreen_->LeaveFullScreen();
}

}  // namespace myravia

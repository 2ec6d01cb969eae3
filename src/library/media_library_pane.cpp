/*
 * Builds the library pane: a splitter holding the tree view and a stack of list views, one for
 * each view kind. Above it sits a button bar from the skin, with a plain tool button paired with
 * each skinned button. The store is loaded on the first show, from a background preload when one
 * was started, and is saved on Play All and in the destructor. Tree selection goes through
 * selectNode or the tree view into showNode, which picks the node's list, switches the stack and
 * sets the buttons. Before the tree frees entries, forgetEntries removes them from every list and
 * queue.
 */
#include "media_library_pane.h"

#include "library/audio_cd_list_view.h"
#include "library/first_run_search_dialog.h"
#include "library/header_probe_metadata_reader.h"
#include "library/library_ids.h"
#include "library/library_skin.h"
#include "library/library_store.h"
#include "library/library_tree_view.h"
#include "library/media_list_view.h"
#include "library/music_match_playlist.h"
#include "library/name_dialog.h"
#include "library/play_option_dialog.h"
#include "library/playlist_view.h"
#include "library/search_media_dialog.h"
#include "library/yahoo_playlist.h"
#include "base/app_paths.h"
#include "skin/skin_button.h"
#include "skin/skin_catalogue.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <unordered_set>

// The library's built-in bitmaps live in a resource of their own.
static void registerLibraryResources() { Q_INIT_RESOURCE(builtin_library); }
// The function-local static makes the registration run once per process, however many panes are
// built.
static void initLibraryResources() {
    static const bool once = (registerLibraryResources(), true);
    (void)once;
}

namespace myravia {

namespace ids = library_ids;

namespace {

// Copies the library window's section, file and resource from the skin catalogue. It runs in the
// base-class initializer, before any member exists, so it touches none.
SkinPane::Config paneConfig() {
    const SkinCatalogue::Window& w = SkinCatalogue::library();
    SkinPane::Config c;
    c.section = std::string(w.section);
    c.file = std::string(w.file);
    c.resource = w.resource;
    return c;
}

}  // namespace

MediaLibraryPane::MediaLibraryPane(SettingsStore settings, std::string storePath, QWidget* parent,
                                   SkinManager* manager)
    : SkinPane(paneConfig(), parent, manager), settings_(std::move(settings)),
      storePath_(std::move(storePath)) {
    // This runs before createButtons, whose applyButtonSkin may load the bar image from the
    // library's resource.
    initLibraryResources();
    // An empty path falls back to the store file name in the application data folder.
    if (storePath_.empty()) storePath_ = AppPaths::dataDir() + "/" + ids::kStoreFileName;
    // The box has no icon and returns exec's result, the standard button pressed, which callers
    // compare with QMessageBox::Yes.
    messageBox = [this](const QString& title, const QString& text, int buttons) {
        // Store failures have no owner window: the pane may be closing.
        QWidget* owner = title == QString::fromUtf8(ids::kTitleError) ? nullptr : this;
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::StandardButtons(buttons), owner);
        return box.exec();
    };
    execDialog = [](QDialog& dialog) { return dialog.exec(); };
    // The hook runs before the tree deletes entries, so lists, queues and signal receivers drop
    // their pointers while the entries are still valid.
    tree_.setFreeHook([this](const std::vector<const MediaEntry*>& entries) { forgetEntries(entries); });
#ifdef MYRAVIA_HAS_HEADER_PROBE
    // One static reader is shared by every pane; the tree only stores its address.
    static HeaderProbeMetadataReader probe;
    tree_.setMetadataReader(&probe);
#endif
    // The default nodes exist before any view that is handed this pane is created.
    tree_.buildDefaultTree();

    splitter_ = new QSplitter(Qt::Horizontal, this);
    treeView_ = new LibraryTreeView(*this, splitter_);
    lists_ = new QStackedWidget(splitter_);
    localView_ = new MediaListView(*this, PlayQueue::Style::Folder, kLocalMediaViewId, lists_);
    audioView_ = new MediaListView(*this, PlayQueue::Style::Folder, kAudioViewId, lists_);
    videoView_ = new MediaListView(*this, PlayQueue::Style::Folder, kVideoViewId, lists_);
    cdView_ = new AudioCdListView(*this, kCdTrackViewId, lists_);
    playlistView_ = new PlaylistView(*this, lists_);
    // Stack order does not matter here, because showNode switches by widget, not by index.
    for (QWidget* w : {static_cast<QWidget*>(localView_), static_cast<QWidget*>(audioView_),
                       static_cast<QWidget*>(videoView_), static_cast<QWidget*>(cdView_),
                       static_cast<QWidget*>(playlistView_)})
        lists_->addWidget(w);
    // The list side gets twice the tree's stretch: 300 extra pixels go 100 to the tree and 200 to
    // the lists.
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 2);
    splitter_->setHandleWidth(8);
    // Hidden until the library has loaded.
    splitter_->hide();
    // Both follow the splitter's creation: layoutChildren places splitter_, and createButtons
    // builds the bar.
    createButtons();
    layoutChildren();
    // The tree's view state is applied when the library has loaded.
}

MediaLibraryPane::~MediaLibraryPane() {
    // Saving first lets recordViewState run while the tree view still exists.
    saveLibrary();
    // The windows refer to the tree; they go before it does.
    delete splitter_;
    // Nulled so that later uses of splitter_, such as the check in layoutChildren, see no
    // splitter.
    splitter_ = nullptr;
}

// The CD track and playlist views come back through their MediaListView base. Any other view kind
// gives null, which showNode treats as hiding the stack.
MediaListView* MediaLibraryPane::listFor(LibraryTree::View view) const {
    switch (view) {
    case LibraryTree::View::LocalMedia: return localView_;
    case LibraryTree::View::Audio: return audioView_;
    case LibraryTree::View::Video: return videoView_;
    case LibraryTree::View::Playlist: return playlistView_;
    case LibraryTree::View::CdTrack: return cdView_;
    default: return nullptr;
    }
}

// Every message in the pane goes through messageBox, so a replacement sees all of them.
int MediaLibraryPane::ask(const QString& title, const QString& text, int buttons) {
    return messageBox(title, text, buttons);
}

void MediaLibraryPane::createButtons() {
    buttonBar_ = new QWidget(this);
    buttonBar_->setAutoFillBackground(true);
    // Both maps are keyed by the bar command, so each command has one tool button and one skinned
    // button.
    for (const LibrarySkin::BarButton& b : LibrarySkin::barButtons()) {
        // The skinned button draws and fires; the stand-in keeps its enabled
        // state for those who ask, and stands in when there is no image at all.
        auto* stand = new QToolButton(this);
        stand->setText(QString::fromUtf8(b.tooltip.data(), static_cast<int>(b.tooltip.size())));
        stand->setToolTip(stand->text());
        const CommandId command = ToCommandId(b.command);
        // A click on the tool button runs the same OnCommand path as the skinned button, but with
        // no button to release.
        connect(stand, &QToolButton::clicked, this, [this, command] { OnCommand(command, nullptr); });
        buttons_.insert(b.command, stand);
        auto* sb = new SkinButton(this);
        sb->setToolTip(stand->text());
        // It stays hidden until applyButtonSkin decides which button of the pair is shown.
        sb->hide();
        skinButtons_.insert(b.command, sb);
    }
    applyButtonSkin();
    // Each button waits for what enables it: the pane being shown (Open), a
    // folder chosen in the tree, an entry chosen in a list.
    for (const LibrarySkin::BarButton& b : LibrarySkin::barButtons()) enableButton(b.command, false);
}

void MediaLibraryPane::applyButtonSkin() {
    // Places each button from its own skin section or from the default layout. The skinned button
    // is shown when it has an image and a non-empty layout, and the tool button otherwise. The bar
    // background is then sized to cover every shown button.
    const std::string& section = PaneConfig().section;
    const std::string barFile = ReadString(section, std::string(LibrarySkin::kButtonGraphicKey),
                                           std::string(SkinCatalogue::kLibraryButtonFile));
    QImage bar;
    const bool haveBar = LoadBitmap(bar, barFile, SkinCatalogue::kLibraryButtonResource) && !bar.isNull();
    QPalette pal = buttonBar_->palette();
    // The background takes the colour of the image pixel at (2, 2), so the image must be at least
    // 3 by 3 pixels; otherwise it is mid grey.
    pal.setColor(QPalette::Window, haveBar && bar.width() > 2 && bar.height() > 2 ? bar.pixelColor(2, 2)
                                                                                  : QColor(128, 128, 128));
    buttonBar_->setPalette(pal);
    const SkinRect area = ReadRect(section, SkinCatalogue::libraryArea());
    QRect barRect;
    // fallbackX moves past each placed button, so tool buttons line up left to right from the
    // area's left edge.
    int fallbackX = area.left;
    const auto buttons = LibrarySkin::barButtons();
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
        const LibrarySkin::BarButton& b = buttons[static_cast<std::size_t>(i)];
        // The default layout and place depend on the button's index and the bar's size, so the
        // order of barButtons decides the default positions.
        const ButtonLayout defLayout = LibrarySkin::defaultLayout(i, bar.width(), bar.height());
        const SkinRect defPlace = LibrarySkin::defaultPlace(i, defLayout, area);
        ButtonLayout layout = defLayout;
        SkinRect place = defPlace;
        QImage image = bar;
        if (!b.element.empty()) {
            const std::string element(b.element);
            place = ReadRect(element, defPlace);
            layout = ReadLayout(element, defLayout);
            // A button section may name its own image; the bar's is the default.
            const std::string file = ReadString(element, "Graphic", barFile);
            // A file equal to the bar's reuses the loaded bar. An own image that fails to load
            // leaves the button with no image, so its tool button is shown instead.
            if (file != barFile && !LoadBitmap(image, file, SkinCatalogue::kLibraryButtonResource))
                image = QImage();
        }
        SkinButton* sb = skinButtons_.value(b.command);
        QAbstractButton* stand = buttons_.value(b.command);
        // A skinned button created before is reconfigured with Apply, and Create is used only the
        // first time. If either fails, the tool button is shown.
        const bool skinned = !image.isNull() && layout.width > 0 && layout.height > 0 &&
                             (sb->HasCommand() ? sb->Apply(place.left, place.top, image, layout)
                                               : sb->Create(this, ToCommandId(b.command), place.left,
                                                            place.top, image, layout));
        sb->setVisible(skinned);
        stand->setVisible(!skinned);
        if (skinned) {
            // Copies the tool button's enabled state, so a skin reload keeps which commands were
            // enabled.
            sb->Enable(stand->isEnabled());
            barRect |= sb->geometry();
        } else {
            stand->adjustSize();
            // Tool buttons sit the bar gap above the area's top, but never above y = 2: an area
            // top of 10 and a button height of 22 give a negative y, which is raised to 2.
            stand->move(fallbackX, std::max(2, area.top - stand->height() - LibrarySkin::kBarGap));
            barRect |= stand->geometry();
        }
        fallbackX = (skinned ? sb->geometry().right() : stand->geometry().right()) + 1;
    }
    // barRect is the union of the shown buttons, and lower keeps the background beneath them.
    buttonBar_->setGeometry(barRect);
    buttonBar_->lower();
}

void MediaLibraryPane::ReloadSkin() {
    SkinPane::ReloadSkin();
    applyButtonSkin();
    layoutChildren();
}

// The tool button holds the enabled state: a command without one is ignored, even if it has a
// skinned button.
void MediaLibraryPane::enableButton(LibraryCommand command, bool enabled) {
    QAbstractButton* b = buttons_.value(command);
    if (!b) return;
    b->setEnabled(enabled);
    if (SkinButton* sb = skinButtons_.value(command)) sb->Enable(enabled);
}

// A state below zero leaves that button as it is, zero disables it, and any other value enables
// it. Open is not in this list, so menu state never changes it.
void MediaLibraryPane::applyButtons(const LibraryMenuState::Buttons& s) {
    const std::pair<LibraryCommand, int> states[] = {
        {LibraryCommand::Search, s.search}, {LibraryCommand::NewFolder, s.newFolder},
        {LibraryCommand::Play, s.play},     {LibraryCommand::PlayAll, s.playAll},
        {LibraryCommand::MoveUp, s.moveUp}, {LibraryCommand::MoveDown, s.moveDown}};
    for (const auto& [command, state] : states) {
        if (state >= 0) enableButton(command, state != 0);
    }
}

void MediaLibraryPane::layoutChildren() {
    // The tree-and-lists area grows with the pane beyond its bitmap.
    const SkinRect area = ReadRect(PaneConfig().section, SkinCatalogue::libraryArea());
    // Without a natural size, the pane is assumed to be the area plus 7 pixels on the right and
    // bottom.
    const QSize natural = NaturalSize().isEmpty() ? QSize(area.right + 7, area.bottom + 7) : NaturalSize();
    // The edges move by how much the pane exceeds its natural size: area right 400, natural width
    // 407 and width 607 give right 600.
    const int right = area.right + (width() - natural.width());
    const int bottom = area.bottom + (height() - natural.height());
    // The splitter is inset 4 pixels on each side and is never smaller than 40 by 40.
    const QRect r(area.left + 4, area.top + 4, std::max(40, right - area.left - 8),
                  std::max(40, bottom - area.top - 8));
    if (splitter_) splitter_->setGeometry(r);
}

void MediaLibraryPane::resizeEvent(QResizeEvent* event) {
    SkinPane::resizeEvent(event);
    layoutChildren();
}

void MediaLibraryPane::showEvent(QShowEvent* event) {
    SkinPane::showEvent(event);
    enableButton(LibraryCommand::Open, true);
    ensureLoaded();
    // promptPending_ folds several shows before the event loop runs into one deferred prompt. The
    // zero timer lets the pane finish showing before a modal dialog opens.
    if (!promptPending_) {
        promptPending_ = true;
        QTimer::singleShot(0, this, [this] {
            promptPending_ = false;
            showFirstRunPrompt();
        });
    }
}

void MediaLibraryPane::preloadInBackground() {
    // A loaded tree needs no preload.
    if (!tree_.isLoaded()) preload_.Start(storePath_);
}

void MediaLibraryPane::ensureLoaded() {
    // Only the first successful load does the work; later calls return here.
    if (tree_.isLoaded()) return;
    std::optional<LibraryStore::LoadStatus> status;
    if (preload_.Started()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // When Take gives nothing, status stays empty and the store is read below instead.
        std::optional<LibraryStorePreload::Reading> reading = preload_.Take();
        QApplication::restoreOverrideCursor();
        if (reading) {
            // The preloaded tree's contents are moved into the pane's own tree.
            tree_.takeContentsOf(*reading->tree);
            status = reading->status;
        }
    }
    if (!status) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QProgressDialog progress(QString::fromUtf8(ids::kLoadingCaption), QString(), 0, 100, this);
        progress.setWindowModality(Qt::NonModal);
        // The progress window appears only if loading lasts longer than half a second.
        progress.setMinimumDuration(500);
        // Progress is the percentage of bytes read: 3 MB of 12 MB shows 25. A zero size skips the
        // update, which also avoids dividing by zero.
        status = LibraryStore::load(tree_, storePath_, [&progress](std::uint64_t pos, std::uint64_t size) {
            if (size == 0) return;
            progress.setValue(static_cast<int>(pos * 100 / size));
        });
        progress.close();
        QApplication::restoreOverrideCursor();
    }
    // A missing store resets the flag, so the first-run prompt is offered.
    if (*status == LibraryStore::LoadStatus::NotFound)
        settings_.writeInt(ids::kSectionReqSearchDlg, ids::kKeyShowDefaultDialog, 0);
    // message returns null for statuses that need no text, and then nothing is shown.
    if (const char* text = LibraryStore::message(*status))
        ask(QString::fromUtf8(ids::kTitleError), QString::fromUtf8(text), QMessageBox::Ok);
    treeView_->restoreViewState();
    // The splitter stays hidden when loading failed, so a tree that did not load is not shown.
    if (tree_.isLoaded()) splitter_->show();
}

void MediaLibraryPane::saveLibrary() {
    // The view state is put into the tree before the tree is written.
    if (treeView_) treeView_->recordViewState();
    const auto status = LibraryStore::save(tree_, storePath_);
    if (const char* text = LibraryStore::message(status))
        ask(QString::fromUtf8(ids::kTitleError), QString::fromUtf8(text), QMessageBox::Ok);
}

void MediaLibraryPane::showFirstRunPrompt() {
    // A library that could not be loaded is not empty, only unknown: what a
    // search found could never be saved.
    if (!tree_.isLoaded() || !tree_.isEmpty()) return;
    // A nonzero flag means a search has already run or the user opted out.
    if (settings_.readInt(ids::kSectionReqSearchDlg, ids::kKeyShowDefaultDialog, 0) != 0) return;
    FirstRunSearchDialog dialog(this);
    if (execDialog(dialog) == QDialog::Accepted) {
        // The flag is set before the search, so the prompt is not offered again even if the search
        // dialog is cancelled.
        settings_.writeInt(ids::kSectionReqSearchDlg, ids::kKeyShowDefaultDialog, 1);
        // The answer was yes to searching: it starts at once, in the home folder.
        searchHomeFolder();
        return;
    }
    // Declining without opting out writes 0, so the prompt is offered again at the next show while
    // the library stays empty.
    settings_.writeInt(ids::kSectionReqSearchDlg, ids::kKeyShowDefaultDialog,
                       dialog.doNotShowAgain() ? 1 : 0);
    if (dialog.doNotShowAgain())
        ask(QStringLiteral("NOTE"), QString::fromUtf8(FirstRunSearchDialog::kNote), QMessageBox::Ok);
}

void MediaLibraryPane::showNode(LibraryTree::Node* node) {
    MediaListView* view = node ? listFor(node->view) : nullptr;
    // The list being replaced loses its selection, so a hidden list keeps none.
    if (shown_ && shown_ != view) shown_->clearSelection();
    shown_ = view;
    if (view) {
        lists_->setCurrentWidget(view);
        lists_->show();
        view->showNode(node);
    } else {
        lists_->hide();
    }
    // The buttons follow the node even when it is null, that is, when nothing is selected.
    applyButtons(LibraryMenuState::forSelectedNode(tree_, node));
}

void MediaLibraryPane::selectNode(LibraryTree::Node* node) {
    if (!node) return;
    // A move of the tree's current item shows the node already; showing it
    // twice would read the audio CD twice.
    const QModelIndex index = treeView_->treeModel().indexOf(node);
    // moves is true only when the tree's current index actually changes, which brings up the node
    // through the tree view's own handling.
    const bool moves = index.isValid() && treeView_->currentIndex() != index;
    treeView_->setCurrentIndex(index);
    tree_.setSelected(node);
    // showNode is still called when no move happened (an invalid index, or the node already
    // current), or when the move did not leave this node in its list.
    if (!moves || shown_ != listFor(node->view) || !shown_ || shown_->shownNode() != node) showNode(node);
}

void MediaLibraryPane::treeChanged() { treeView_->restoreViewState(); }

void MediaLibraryPane::forgetEntries(const std::vector<const MediaEntry*>& entries) {
    // The signal goes out before any list changes, while every entry is still valid for its
    // receivers.
    emit entriesAboutToBeFreed(entries);
    // A hash set keeps each membership test constant time across all five views.
    const std::unordered_set<const MediaEntry*> gone(entries.begin(), entries.end());
    for (MediaListView* v : {localView_, audioView_, videoView_, static_cast<MediaListView*>(cdView_),
                             static_cast<MediaListView*>(playlistView_)}) {
        if (!v) continue;
        // The queue is copied first, because forget changes the queue being walked.
        const std::vector<MediaEntry*> queued = v->queue().queue();
        for (const MediaEntry* e : queued) {
            if (gone.count(e)) v->queue().forget(e);
        }
        // The model refreshes only when something was actually removed.
        if (v->model().list().removeIf([&gone](const MediaEntry* e) { return gone.count(e) != 0; }))
            v->model().refresh();
    }
}

void MediaLibraryPane::OnCommand(CommandId command, SkinButton* button) {
    // Pane commands are handled here. Anything else goes to the base pane and returns before the
    // release below.
    switch (static_cast<LibraryCommand>(command)) {
    case LibraryCommand::Search: searchLocalMedia(); break;
    case LibraryCommand::Open: emit openFileRequested(); break;
    case LibraryCommand::Play:
        if (shown_) shown_->playSelection();
        break;
    case LibraryCommand::PlayAll:
        // As in playAllOnNode, the store is written before the list starts playing.
        saveLibrary();
        if (shown_) shown_->playAll();
        break;
    case LibraryCommand::MoveUp:
        if (shown_) shown_->moveUp();
        break;
    case LibraryCommand::MoveDown:
        if (shown_) shown_->moveDown();
        break;
    case LibraryCommand::NewFolder: newFolder(); break;
    default: SkinPane::OnCommand(command, button); return;
    }
    // Release resets the pressed skinned button; tool-button clicks and tests pass null.
    if (button) button->Release();
}

void MediaLibraryPane::onPlaybackNotice(PlaybackNotice notice, MediaEntry* entry) {
    // Play-state changes neither update recent files nor reach the list.
    if (notice.event == PlaybackEvent::PlayStateChanged) return;
    // A failed entry is not added to recent files. When an entry is added and Recent Files is the
    // shown node, that list is refreshed.
    if (notice.event != PlaybackEvent::Failed && entry && tree_.addToRecentFiles(*entry)) {
        if (shown_ && shown_->shownNode() == tree_.recentFiles()) shown_->refreshList();
    }
    if (shown_) shown_->notice(notice, entry);
}

void MediaLibraryPane::onFileOpenedDirectly() {
    if (shown_) shown_->queue().clear();
}

void MediaLibraryPane::onAudioCdOpened(const QString& track) {
    // The pane may never have been shown, so the library is loaded here before a node is selected.
    ensureLoaded();
    selectNode(tree_.audioCd());
    emit audioCdStartRequested(track);
    // With a disc in the drive the CD track view starts it.
    if (cdView_ && cdView_->model().rowCount() > 0) cdView_->startDisc(track);
}

void MediaLibraryPane::newFolder() {
    LibraryTree::Node* parent = tree_.selected();
    NameDialog dialog(QStringLiteral("New Folder"), QStringLiteral("Name of the new folder:"), this);
    if (execDialog(dialog) != QDialog::Accepted) return;
    // New folders are made only under My Favorites or Audio CD. The parent was read before the
    // dialog ran.
    if (!parent || (parent != tree_.myFavorites() && parent != tree_.audioCd())) return;
    tree_.newFolder(parent, dialog.name().toStdString());
    treeChanged();
}

void MediaLibraryPane::renameNode(LibraryTree::Node* node) {
    // The root has no parent and cannot be renamed.
    if (!node || !node->parent) return;
    NameDialog dialog(QStringLiteral("Rename"),
                      QStringLiteral("Rename %1 to").arg(QString::fromStdString(node->name)), this);
    dialog.setName(QString::fromStdString(node->name));
    if (execDialog(dialog) != QDialog::Accepted) return;
    tree_.renameNode(node, dialog.name().toStdString());
    treeChanged();
}

void MediaLibraryPane::removeNode(LibraryTree::Node* node) {
    if (!node || !tree_.canRemove(node)) return;
    // A non-empty folder needs a Yes; an empty one is removed without asking.
    if (!node->folder.empty() &&
        ask(QString::fromUtf8(ids::kTitleWarning),
            QStringLiteral("This folder is not empty. Do you want to delete its content ?"),
            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    bool removed = false;
    // removeNode reports success through removed and returns the node to select next, which may be
    // null.
    LibraryTree::Node* select = tree_.removeNode(node, &removed);
    if (!removed) return;
    if (select) tree_.setSelected(select);
    treeChanged();
    // With no node to select, the shown list is refreshed in place.
    if (select) selectNode(select);
    else if (shown_)
        shown_->refreshList();
}

void MediaLibraryPane::playAllOnNode() {
    saveLibrary();
    if (shown_) shown_->playAll();
}

void MediaLibraryPane::searchLocalMedia() { runSearch(false); }

void MediaLibraryPane::searchHomeFolder() { runSearch(true); }

// startAtOnce makes the dialog begin searching as soon as it shows. On accept, the first-run flag
// is set so the prompt stays away, and the results are filed into the tree under a wait cursor.
void MediaLibraryPane::runSearch(bool startAtOnce) {
    SearchMediaDialog dialog(this);
    dialog.setStartWhenShown(startAtOnce);
    if (execDialog(dialog) != QDialog::Accepted) return;
    settings_.writeInt(ids::kSectionReqSearchDlg, ids::kKeyShowDefaultDialog, 1);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    tree_.fileSearchResults(dialog.results());
    QApplication::restoreOverrideCursor();
    treeChanged();
}

void MediaLibraryPane::playOption() {
    // The stored playlist count defaults to 1 and is written only when the dialog is accepted.
    PlayOptionDialog dialog(settings_.readInt(ids::kSectionOptions, ids::kKeyPlaylistCount, 1), this);
    if (execDialog(dialog) == QDialog::Accepted)
        settings_.writeInt(ids::kSectionOptions, ids::kKeyPlaylistCount, dialog.playlistCount());
}

LibraryTree::Node* MediaLibraryPane::importPlaylistFile(const QString& path, bool musicMatch, bool replace) {
    // A playlist of the same name under Audio CD blocks the import unless replace is set; with
    // replace, that folder is emptied before the file is opened.
    const std::string name = YahooPlaylist::playlistName(path.toStdString());
    if (LibraryTree::Node* existing = LibraryTree::findChild(tree_.audioCd(), name)) {
        if (!replace) return nullptr;
        tree_.clearFolder(existing->folder);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ask(QString::fromUtf8(ids::kTitleError), file.errorString(), QMessageBox::Ok);
        return nullptr;
    }
    // Playlists are small; a hostile one is cut at 16 MB.
    const QByteArray bytes = file.read(16 * 1024 * 1024);
    const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Only the .m3u parser also receives the absolute folder of the playlist file.
    auto entries = musicMatch ? MusicMatchPlaylist::parse(text, QFileInfo(path).absolutePath().toStdString())
                              : YahooPlaylist::parse(text);
    LibraryTree::Node* node = tree_.addImportedPlaylist(name, std::move(entries));
    treeChanged();
    // node is null when nothing was added; the tree view is refreshed either way.
    if (node) selectNode(node);
    return node;
}

void MediaLibraryPane::importYahoo() {
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("Yahoo playlist (*.ypl)"));
    if (path.isEmpty()) return;
    // The same name rule as importPlaylistFile decides whether to ask. replace is true when no
    // such playlist exists or when the answer is Yes.
    const bool exists =
        LibraryTree::findChild(tree_.audioCd(), YahooPlaylist::playlistName(path.toStdString()));
    const bool replace = !exists || ask(QString::fromUtf8(ids::kTitleWarning),
                                        QString::fromUtf8(ids::kReplacePlaylistQuestion),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (replace) importPlaylistFile(path, false, true);
}

void MediaLibraryPane::importMusicMatch() {
    // The dialog opens at a folder derived from the stored import setting and the user's music
    // location.
    const std::string setting = settings_.readString(ids::kSectionImport, ids::kKeyMusicMatchFolder);
    const std::string music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation).toStdString();
    const QString start = QString::fromStdString(MusicMatchPlaylist::startFolder(setting, music));
    const QString path =
        QFileDialog::getOpenFileName(this, QString(), start, QStringLiteral("MusicMatch playlist (*.m3u)"));
    if (path.isEmpty()) return;
    const bool exists =
        LibraryTree::findChild(tree_.audioCd(), YahooPlaylist::playlistName(path.toStdString()));
    const bool replace = !exists || ask(QString::fromUtf8(ids::kTitleWarning),
                                        QString::fromUtf8(ids::kReplacePlaylistQuestion),
                                        QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    if (replace) importPlaylistFile(path, true, true);
}

}  // namespace myravia

#pragma once

#include "library/library_ids.h"
#include "library/library_store.h"
#include "library/library_store_preload.h"
#include "library/library_tree.h"
#include "media/playback.h"
#include "library/library_menu_state.h"
#include "base/settings_store.h"
#include "skin/skin_pane.h"

#include <QMap>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QAbstractButton;
class QDialog;
class QSplitter;
class QStackedWidget;

namespace myravia {

class AudioCdListView;
class LibraryTreeView;
class MediaListView;
class MetadataReader;
class PlaylistView;

// The library pane: the library tree on the left, the list of the selected
// folder on the right, and a skinned button bar above. It loads the library
// the first time it is shown, saves it when it goes, and is the one place the
// player talks to about playing from the library.
class MediaLibraryPane : public SkinPane {
    Q_OBJECT

public:
    static constexpr int kTreeControlId = 182;
    static constexpr int kLocalMediaViewId = 232;
    static constexpr int kVideoViewId = 183;
    static constexpr int kAudioViewId = 230;
    static constexpr int kCdTrackViewId = 231;

    // storePath empty: "Tree.lst" in the user's data folder.
    explicit MediaLibraryPane(SettingsStore settings, std::string storePath = {}, QWidget* parent = nullptr,
                              SkinManager* manager = nullptr);
    ~MediaLibraryPane() override;

    LibraryTree& tree() { return tree_; }
    const SettingsStore& settings() const { return settings_; }
    LibraryTreeView* treeView() const { return treeView_; }
    MediaListView* shownList() const { return shown_; }
    MediaListView* listFor(LibraryTree::View view) const;
    // The CD track view (the "Audio CD" folder and its playlists).
    AudioCdListView* cdTrackView() const { return cdView_; }
    // The button-bar button of a command: its enabled state, and the button
    // pressed when the bar has no image at all.
    QAbstractButton* button(LibraryCommand command) const { return buttons_.value(command); }
    // The skinned button drawn for a command (hidden when there is no image).
    SkinButton* skinButton(LibraryCommand command) const { return skinButtons_.value(command); }
    const std::string& storePath() const { return storePath_; }
    // The header probe that fills length, bit rate, author and copyright.
    void setMetadataReader(MetadataReader* reader) { tree_.setMetadataReader(reader); }

    // Starts reading the store on a worker, for the first show to take
    // instead of reading it then (unless the file changed in between).
    void preloadInBackground();
    // A worker's reading is finished and waits for the first show.
    bool preloadReady() const { return preload_.Ready(); }
    // Loads the store once (with its progress window); the tree shows it.
    void ensureLoaded();
    // Saves the store; a failure is shown in a message box.
    void saveLibrary();
    // Offers the first search when the library is empty.
    void showFirstRunPrompt();

    // Shows a node's folder in its list (the tree's selection changed).
    void showNode(LibraryTree::Node* node);
    // Selects a node in the tree, which shows its list.
    void selectNode(LibraryTree::Node* node);
    // The tree changed shape: the tree window shows it again.
    void treeChanged();
    // Every list and queue forgets entries the tree is about to free.
    void forgetEntries(const std::vector<const MediaEntry*>& entries);
    void applyButtons(const LibraryMenuState::Buttons& states);
    void enableButton(LibraryCommand command, bool enabled);

    // Commands of the tree window.
    void newFolder();
    void renameNode(LibraryTree::Node* node);
    void removeNode(LibraryTree::Node* node);
    void playAllOnNode();
    void searchLocalMedia();
    // The first-run search: the dialog starts on the home folder by itself.
    void searchHomeFolder();
    void playOption();
    void importYahoo();
    void importMusicMatch();
    // Imports a playlist file without dialogs; replace says whether an
    // existing playlist of that name is emptied first (the question's answer).
    LibraryTree::Node* importPlaylistFile(const QString& path, bool musicMatch, bool replace);

    // Re-reads the window and the button bar from the skin.
    void ReloadSkin() override;

    // Runs a button-bar command as a press would.
    void onCommandForTest(LibraryCommand command) { OnCommand(ToCommandId(command), nullptr); }
    // Runs a modal dialog of the library; tests replace it.
    std::function<int(QDialog& dialog)> execDialog;
    // A message box with the library's titles; tests replace it.
    std::function<int(const QString& title, const QString& text, int buttons)> messageBox;

public slots:
    // A notice from the player: high word the mode, low word the event.
    void onPlaybackNotice(myravia::PlaybackNotice notice, myravia::MediaEntry* entry);
    // A file was opened outside the library: the shown list empties its queue.
    void onFileOpenedDirectly();
    // A file on an audio CD was opened: Audio CD is shown and the CD track
    // view is asked to start the disc (at that track, when one is named).
    void onAudioCdOpened(const QString& track);

signals:
    // Play an entry: 1 one entry or a selection, 2 as part of "Play All", 3 the list ended.
    void playRequested(myravia::PlayMode mode, myravia::MediaEntry* entry);
    // For the CD track view: start the audio CD, at this track file name
    // when it is not empty.
    void audioCdStartRequested(const QString& track);
    // Bring the library pane back after a list finished.
    void showLibraryRequested();
    // The main window's "Open File...".
    void openFileRequested();
    // Before a list starts playing: the main window keeps its rectangle.
    void mainWindowRectRequested();
    // These entries are about to be freed: whoever holds one (the player pane
    // playing it) lets go of it now.
    void entriesAboutToBeFreed(const std::vector<const myravia::MediaEntry*>& entries);

protected:
    void OnCommand(CommandId command, SkinButton* button) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void runSearch(bool startAtOnce);
    void createButtons();
    void applyButtonSkin();
    void layoutChildren();
    int ask(const QString& title, const QString& text, int buttons);

    LibraryTree tree_;
    LibraryStorePreload preload_;
    SettingsStore settings_;
    std::string storePath_;
    LibraryTreeView* treeView_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QStackedWidget* lists_ = nullptr;
    MediaListView* localView_ = nullptr;
    MediaListView* audioView_ = nullptr;
    MediaListView* videoView_ = nullptr;
    AudioCdListView* cdView_ = nullptr;
    PlaylistView* playlistView_ = nullptr;
    MediaListView* shown_ = nullptr;
    QWidget* buttonBar_ = nullptr;
    QMap<LibraryCommand, QAbstractButton*> buttons_;
    QMap<LibraryCommand, SkinButton*> skinButtons_;
    bool promptPending_ = false;
};

}  // namespace myravia

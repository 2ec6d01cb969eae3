#pragma once

#include "library/library_ids.h"
#include "library/library_tree.h"
#include "library/media_list_model.h"
#include "library/play_queue.h"

#include <QTreeView>

class QMenu;

namespace myravia {

class MediaLibraryPane;

// One of the library's list windows: the shown folder's entries as a
// report-style list, its context menu, its play queue, and dragging entries
// out. The pane owns it and is the one it asks for anything outside the list.
class MediaListView : public QTreeView, public PlayQueue::Link {
    Q_OBJECT

public:
    MediaListView(MediaLibraryPane& pane, PlayQueue::Style style, int controlId, QWidget* parent = nullptr);

    int controlId() const { return controlId_; }
    MediaListModel& model() { return model_; }
    PlayQueue& queue() { return queue_; }
    LibraryTree::Node* shownNode() const { return shown_; }

    // Fills the list from a node's folder.
    virtual void showNode(LibraryTree::Node* node);
    // Fills it again from the same folder (after the folder changed).
    virtual void refreshList();
    // Rows selected, ascending; the row at the selection mark (-1: none).
    QList<int> selectedRows() const;
    int markRow() const;

    // Commands.
    void playSelection();
    void playAll();
    void playRow(int row);
    void moveUp();
    void moveDown();
    void deleteSelected();
    void copyPath();
    // "Properties..." for the focused entry.
    void showProperties();
    void addToPlaylist();
    void save();
    void saveAsNewPlaylist();
    // The context menu of the entry in row (remembering its full path for
    // Copy Path), each action's data its command; and a command of that menu.
    virtual void fillContextMenu(QMenu& menu, int row);
    void runMenuCommand(LibraryMenuCommand command);
    virtual void notice(PlaybackNotice notice, MediaEntry* entry) { queue_.notice(notice, entry); }

    // PlayQueue::Link
    void sendPlay(PlayMode mode, MediaEntry* entry) override;
    void redrawList() override;
    void showLibraryAgain() override;
    MediaFolder* selectedFolder() const override;
    PlayQueue::Options options() const override;
    void recordMainWindowRect() override;

protected:
    virtual void setColumnWidths();
    MediaLibraryPane& pane() const { return pane_; }
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void dragMoveEvent(QDragMoveEvent* event) override;

private:
    void updateButtons();
    std::vector<const MediaEntry*> entriesInOrder() const;

    MediaLibraryPane& pane_;
    int controlId_;
    MediaListModel model_;
    PlayQueue queue_;
    LibraryTree::Node* shown_ = nullptr;
    QString rightClickPath_;
};

}  // namespace myravia

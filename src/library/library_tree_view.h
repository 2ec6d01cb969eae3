#pragma once

#include "library/library_ids.h"
#include "library/library_tree_model.h"

#include <QTreeView>

class QMenu;

namespace myravia {

class MediaLibraryPane;

// The library's tree window: the folders, their context menu, and drops of
// files, names and list entries onto folders.
class LibraryTreeView : public QTreeView {
    Q_OBJECT

public:
    explicit LibraryTreeView(MediaLibraryPane& pane, QWidget* parent = nullptr);

    LibraryTreeModel& treeModel() { return model_; }
    // Shows the tree again and applies its expanded, selected and topmost nodes.
    void restoreViewState();
    // Records the topmost visible node in the tree before a save.
    void recordViewState();
    LibraryTree::Node* currentNode() const;

    // The node's context menu, each action's data its command; and a
    // command of that menu carried out on a node.
    void fillContextMenu(QMenu& menu, const LibraryTree::Node* node) const;
    void runMenuCommand(LibraryMenuCommand command, LibraryTree::Node* node);

    // Drops: whether a drop of this data onto node is accepted, and carrying it out.
    bool acceptsDrop(const QMimeData* mime, const LibraryTree::Node* node) const;
    bool dropOnNode(const QMimeData* mime, LibraryTree::Node* node);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    MediaLibraryPane& pane_;
    LibraryTreeModel model_;
    bool restoring_ = false;
};

}  // namespace myravia

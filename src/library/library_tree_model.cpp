/*
 * Presents the LibraryTree to Qt views as a one-column model in which each index carries its Node
 * pointer as the internal pointer. index() and rowCount() read a node's children, or the tree's
 * roots for the invalid parent, through siblingsOf. parent() finds a parent's row by scanning that
 * parent's own siblings in indexOf. No row-level signals are sent: once the tree has changed,
 * reload() resets the model so that views drop every index holding a stale pointer. In-place edits
 * are not applied here; they are handed on through the renamed signal.
 */
#include "library_tree_model.h"

#include "library/library_skin.h"
#include "library/media_list_model.h"

#include <QApplication>
#include <QBrush>
#include <QStyle>

namespace myravia {

LibraryTreeModel::LibraryTreeModel(LibraryTree& tree, QObject* parent)
    : QAbstractItemModel(parent), tree_(tree) {}

// The icons are built once and cached in mutable members, so the const data() can return
// references to them.
const QIcon& LibraryTreeModel::iconOf(const LibraryTree::Node& node) const {
    // Looked up when first drawn, not when the hidden pane is made: a theme
    // lookup searches the icon folders.
    if (!iconsLoaded_) {
        iconsLoaded_ = true;
        // The desktop's icons first; the built-in folder when its theme has none.
        QIcon builtin = MediaListModel::builtinIcon(LibrarySkin::kFolderBitmap);
        // When the skin has no built-in bitmap, the style's stock folder icon is used instead, so
        // a theme without "folder" still shows an icon.
        if (builtin.isNull()) builtin = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
        folderIcon_ = QIcon::fromTheme(QStringLiteral("folder"), builtin);
        // The CD icon tries two theme names in turn and then falls back to the same icon as
        // folders.
        cdIcon_ = QIcon::fromTheme(QStringLiteral("media-optical-audio"),
                                   QIcon::fromTheme(QStringLiteral("drive-optical"), builtin));
    }
    // An icon value of 1 picks the CD icon; every other value gets the folder icon.
    return node.icon == 1 ? cdIcon_ : folderIcon_;
}

// The reset is empty because the tree has already been changed; views query everything again and
// discard their old indexes.
void LibraryTreeModel::reload() {
    beginResetModel();
    endResetModel();
}

LibraryTree::Node* LibraryTreeModel::nodeOf(const QModelIndex& index) {
    // The invalid index stands for the hidden root and maps to null, which siblingsOf turns into
    // the tree's roots.
    return index.isValid() ? static_cast<LibraryTree::Node*>(index.internalPointer()) : nullptr;
}

static const std::vector<std::unique_ptr<LibraryTree::Node>>& siblingsOf(const LibraryTree& tree,
                                                                         const LibraryTree::Node* parent) {
    return parent ? parent->children : tree.roots();
}

// Finds the row by a linear scan of the parent's children. A node that is not in that list gives
// an invalid index.
QModelIndex LibraryTreeModel::indexOf(const LibraryTree::Node* node) const {
    if (!node) return {};
    const auto& siblings = siblingsOf(tree_, node->parent);
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == node)
            return createIndex(static_cast<int>(i), 0, const_cast<LibraryTree::Node*>(node));
    }
    return {};
}

QModelIndex LibraryTreeModel::index(int row, int column, const QModelIndex& parent) const {
    // Only column 0 exists. Negative or out-of-range rows give an invalid index rather than
    // reading past the vector.
    if (column != 0 || row < 0) return {};
    const auto& siblings = siblingsOf(tree_, nodeOf(parent));
    if (row >= static_cast<int>(siblings.size())) return {};
    return createIndex(row, 0, siblings[static_cast<std::size_t>(row)].get());
}

QModelIndex LibraryTreeModel::parent(const QModelIndex& child) const {
    const LibraryTree::Node* node = nodeOf(child);
    // Root nodes have a null parent, so indexOf returns the invalid index, which is the top level.
    return node ? indexOf(node->parent) : QModelIndex();
}

int LibraryTreeModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() && parent.column() != 0) return 0;
    return static_cast<int>(siblingsOf(tree_, nodeOf(parent)).size());
}

QVariant LibraryTreeModel::data(const QModelIndex& index, int role) const {
    const LibraryTree::Node* node = nodeOf(index);
    if (!node) return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return QString::fromStdString(node->name);
    case Qt::DecorationRole: return iconOf(*node);
    // Fixed white-on-black colours, the same as the palette the tree view sets.
    case Qt::ForegroundRole: return QBrush(Qt::white);
    case Qt::BackgroundRole: return QBrush(Qt::black);
    default: return {};
    }
}

Qt::ItemFlags LibraryTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // There is no ItemIsEditable flag, so views never start editing on their own. Any valid item
    // reports itself as a drop target; the view filters drops per node.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

bool LibraryTreeModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    LibraryTree::Node* node = nodeOf(index);
    if (!node || role != Qt::EditRole) return false;
    // The node's name is not changed here; the receiver of renamed must rename it. True is
    // returned either way.
    emit renamed(node, value.toString());
    return true;
}

QStringList LibraryTreeModel::mimeTypes() const {
    return {QStringLiteral("text/plain"), QStringLiteral("text/uri-list"),
            QString::fromLatin1(MediaListModel::kMediaFileMime),
            QString::fromLatin1(MediaListModel::kAudioCdMime)};
}

}  // namespace myravia

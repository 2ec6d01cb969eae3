#pragma once

#include "library/library_tree.h"

#include <QAbstractItemModel>
#include <QIcon>

namespace myravia {

// The item model of the library tree: one item per node, children in
// insertion order. Structural changes are made on the LibraryTree and then
// announced with reload().
class LibraryTreeModel : public QAbstractItemModel {
    Q_OBJECT

public:
    explicit LibraryTreeModel(LibraryTree& tree, QObject* parent = nullptr);

    LibraryTree& tree() { return tree_; }
    void reload();
    QModelIndex indexOf(const LibraryTree::Node* node) const;
    static LibraryTree::Node* nodeOf(const QModelIndex& index);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }

signals:
    // The user renamed a node in place.
    void renamed(myravia::LibraryTree::Node* node, const QString& name);

private:
    LibraryTree& tree_;
    const QIcon& iconOf(const LibraryTree::Node& node) const;
    mutable bool iconsLoaded_ = false;
    mutable QIcon folderIcon_;
    mutable QIcon cdIcon_;
};

}  // namespace myravia

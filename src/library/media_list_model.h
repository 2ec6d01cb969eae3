#pragma once

#include "library/media_list.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

namespace myravia {

// The table model of one library list: rows are asked for only when they are
// painted, so a folder of any size shows at once.
class MediaListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr const char* kMediaFileMime = "application/x-myravia-mediafile";
    static constexpr const char* kAudioCdMime = "application/x-myravia-audiocd";

    explicit MediaListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // The CD track view's three columns (Title, Artist, Length) and its
    // drag format, instead of the library's columns.
    void setCdColumns(bool on) { cdColumns_ = on; }
    bool cdColumns() const { return cdColumns_; }
    static constexpr int kCdColumnCount = 3;

    MediaList& list() { return list_; }
    const MediaList& list() const { return list_; }
    // Shows a folder (null: nothing).
    void show(const MediaFolder* folder);
    // The list's rows changed in place (sorted, moved, entries removed).
    void refresh();
    // Repaints every row (playing marks, counts).
    void repaint();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction; }
    bool canDropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) const override {
        return true;
    }
    // A drop onto a list is accepted and changes nothing.
    bool dropMimeData(const QMimeData*, Qt::DropAction, int, int, const QModelIndex&) override {
        return true;
    }

    // Rows named by a drag's "application/x-myravia-mediafile" block.
    static QList<int> decodeRows(const QByteArray& block);
    static QByteArray encodeRows(QList<int> rows);

    // The icon of an entry: its file type's icon from the desktop's theme.
    QIcon iconFor(const MediaEntry& entry) const;
    // The built-in icon of an extension's player family (0: none), and a
    // built-in image as an icon.
    static int familyIcon(const std::string& extension);
    static QIcon builtinIcon(int resource);

private:
    // The library column a CD column shows.
    static int libraryColumn(int cdColumn);

    MediaList list_;
    bool cdColumns_ = false;
    mutable QHash<QString, QIcon> icons_;
};

}  // namespace myravia

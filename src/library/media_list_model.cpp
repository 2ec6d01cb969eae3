/*
 * Adapts a MediaList to a Qt table model, in either the library's eleven columns or a three-column
 * CD track layout chosen by cdColumns_. Every reorder of the list is wrapped in a model reset so
 * attached views reread their rows, and data fetches cell texts from MediaList only when asked.
 * Icons are cached per file type in icons_. Drags carry the row numbers in a little-endian block
 * under a private MIME type, plus file URLs in library mode, and decodeRows reads that block back.
 */
#include "media_list_model.h"

#include "cd/cd_track_list.h"
#include "library/library_menu_state.h"
#include "library/library_skin.h"
#include "library/media_category_table.h"
#include "skin/skin_bitmap.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPixmap>
#include <QStyle>
#include <QUrl>

#include <algorithm>

namespace myravia {

// The reset brackets fill, so views never read rows of the old folder against the new vector.
void MediaListModel::show(const MediaFolder* folder) {
    beginResetModel();
    list_.fill(folder);
    endResetModel();
}

// An empty reset: list_ was already changed in place, and the reset makes views drop their
// selection and reread counts and texts.
void MediaListModel::refresh() {
    beginResetModel();
    endResetModel();
}

void MediaListModel::repaint() {
    // Skipped when the list is empty, because index(-1, ...) would be invalid.
    if (!list_.entries().empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A flat table: any valid parent has no children.
int MediaListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(list_.size());
}

int MediaListModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    return cdColumns_ ? kCdColumnCount : MediaList::kColumnCount;
}

// Any column past 1 maps to Length, so sorting a CD view's third column sorts by track length.
int MediaListModel::libraryColumn(int cdColumn) {
    switch (cdColumn) {
    case 0: return MediaList::kName;
    case 1: return MediaList::kAuthor;
    default: return MediaList::kLength;
    }
}

int MediaListModel::familyIcon(const std::string& extension) {
    // The table is looked up by dotted extension, so "mp3" becomes ".mp3". A row of zero or below
    // counts as no match.
    const int row = MediaCategoryTable::findRow("." + extension);
    if (row <= 0) return 0;
    const std::string_view category = MediaCategoryTable::row(row).category;
    if (category == "Windows Media") return LibrarySkin::kWindowsMediaIcon;
    if (category == "Real Media") return LibrarySkin::kRealMediaIcon;
    if (category == "Quicktime") return LibrarySkin::kQuicktimeIcon;
    return 0;
}

// A null image gives a null icon, so callers can go on to their next fallback.
QIcon MediaListModel::builtinIcon(int resource) {
    const QImage image = SkinBitmap::Builtin(resource);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

QIcon MediaListModel::iconFor(const MediaEntry& e) const {
    QString key;
    // Cache keys are one shared key for all folder entries, the lowercased extension for playable
    // entries (so "MP3" and "mp3" share an icon), and one shared key for unplayable entries. The
    // first entry looked up for a key decides the icon for every later one.
    if (e.IsFolderEntry()) key = QStringLiteral("***");
    else if (e.IsPlayable())
        key = QString::fromStdString(e.extension).toLower();
    else
        key = QStringLiteral("!error");
    if (auto it = icons_.constFind(key); it != icons_.constEnd()) return *it;
    QIcon icon;
    const int family = e.IsPlayable() ? familyIcon(e.extension) : 0;
    // Folder icon: the theme first, then the built-in bitmap, then the style's directory icon.
    if (e.IsFolderEntry()) {
        icon = QIcon::fromTheme(QStringLiteral("folder"));
        if (icon.isNull()) icon = builtinIcon(LibrarySkin::kFolderBitmap);
        if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    } else if (family != 0) {
        // The three player families show their own icons, not the desktop's.
        icon = builtinIcon(family);
    }
    // An icon already found is kept. Otherwise a playable entry falls back by MIME type and any
    // other entry gets an error icon.
    if (!icon.isNull()) {
    } else if (e.IsPlayable()) {
        // By MIME type of the name alone: no file is opened or created.
        static const QMimeDatabase db;
        // The name "x." plus the extension lets the database match on the extension alone.
        const QMimeType mime = db.mimeTypeForFile(QStringLiteral("x.") + key, QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
        if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    } else {
        icon = QIcon::fromTheme(QStringLiteral("dialog-error"),
                                QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical));
    }
    // The icon is cached even when it is a style fallback, so later lookups for that key never try
    // the theme again.
    icons_.insert(key, icon);
    return icon;
}

QVariant MediaListModel::data(const QModelIndex& index, int role) const {
    // An invalid index or a row past the list gives no data.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const MediaEntry& e = *list_.at(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        // CD rows show the raw title rather than ShownTitle, and the length in CdTrackList's own
        // format.
        if (cdColumns_) {
            if (index.column() == 0) return QString::fromStdString(e.title);
            if (index.column() == 1) return QString::fromStdString(e.author);
            return QString::fromStdString(CdTrackList::LengthText(e.length));
        }
        return QString::fromStdString(MediaList::columnText(e, index.column()));
    case Qt::ToolTipRole: return QString::fromStdString(MediaList::fullPath(e));
    // Only the first column carries the icon.
    case Qt::DecorationRole: return index.column() == 0 ? QVariant(iconFor(e)) : QVariant();
    // Non-playing rows return an invalid foreground, not a white brush; HotItemDelegate tests
    // exactly that to decide whether to paint the hovered row yellow.
    case Qt::ForegroundRole:
        // Green for the entry playing; other rows take the list's white
        // text (yellow under the mouse).
        return e.playing ? QVariant(QBrush(QColor(0, 255, 0))) : QVariant();
    // Every cell is black, matching the view's black base.
    case Qt::BackgroundRole: return QBrush(QColor(0, 0, 0));
    case Qt::TextAlignmentRole:
        return !cdColumns_ && MediaList::rightAligned(index.column()) ? int(Qt::AlignRight | Qt::AlignVCenter)
                                                                      : int(Qt::AlignLeft | Qt::AlignVCenter);
    default: return {};
    }
}

QVariant MediaListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and roles other than display are empty.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    if (cdColumns_) {
        static const char* const kCdHeadings[kCdColumnCount] = {"Title", "Artist", "Length"};
        return section >= 0 && section < kCdColumnCount ? QString::fromUtf8(kCdHeadings[section]) : QString();
    }
    return QString::fromUtf8(MediaList::heading(section));
}

Qt::ItemFlags MediaListModel::flags(const QModelIndex& index) const {
    // An invalid index is the space outside the rows; making it drop-enabled lets drops on the
    // empty area be accepted.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

// The requested order is ignored, because MediaList flips its own direction on each call.
void MediaListModel::sort(int column, Qt::SortOrder) {
    beginResetModel();
    list_.sort(cdColumns_ ? libraryColumn(column) : column);
    endResetModel();
}

QStringList MediaListModel::mimeTypes() const {
    if (cdColumns_) return {QString::fromLatin1(kAudioCdMime)};
    return {QString::fromLatin1(kMediaFileMime), QStringLiteral("text/uri-list"),
            QStringLiteral("text/plain")};
}

// Rows are sorted and deduplicated first because mimeData receives one index per cell, so each
// selected row arrives once per column. Rows {5, 2, 5} become 2, 5 and the terminator -1, which is
// twelve bytes.
QByteArray MediaListModel::encodeRows(QList<int> rows) {
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QByteArray block;
    QDataStream out(&block, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    for (int r : rows) out << qint32(r);
    out << qint32(-1);
    return block;
}

// Reads until a negative value or a stream error, so the -1 terminator ends the loop and a
// truncated block yields only the rows read so far.
QList<int> MediaListModel::decodeRows(const QByteArray& block) {
    QList<int> rows;
    QDataStream in(block);
    in.setByteOrder(QDataStream::LittleEndian);
    while (!in.atEnd()) {
        qint32 r = -1;
        in >> r;
        if (in.status() != QDataStream::Ok || r < 0) break;
        rows.push_back(r);
    }
    return rows;
}

QMimeData* MediaListModel::mimeData(const QModelIndexList& indexes) const {
    QList<int> rows;
    // One row number per index; encodeRows removes the repeats.
    for (const QModelIndex& i : indexes) rows.push_back(i.row());
    auto* mime = new QMimeData;
    const QByteArray block = encodeRows(rows);
    if (cdColumns_) {
        // Tracks are no files: only the tree's playlists take them.
        mime->setData(QString::fromLatin1(kAudioCdMime), block);
        return mime;
    }
    mime->setData(QString::fromLatin1(kMediaFileMime), block);
    QList<QUrl> urls;
    // Decoding the block again gives the URLs in ascending, duplicate-free row order.
    for (int r : decodeRows(block)) {
        // Rows beyond the list are skipped, and folder entries carry no URL.
        if (r >= rowCount()) continue;
        const MediaEntry& e = *list_.at(static_cast<std::size_t>(r));
        if (e.IsFolderEntry()) continue;
        // URL entries pass their address through unchanged; other entries become local file URLs.
        urls.push_back((e.flags & MediaEntry::kUrl) ? QUrl(QString::fromStdString(e.file))
                                                    : QUrl::fromLocalFile(QString::fromStdString(e.file)));
    }
    // The desktop's file manager takes the files.
    mime->setUrls(urls);
    return mime;
}

}  // namespace myravia

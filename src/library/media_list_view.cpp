/*
 * A QTreeView over a MediaListModel that shows one library tree node's folder and runs the list's
 * commands: play, delete, reorder, save, add to playlist and properties. showNode is the entry
 * point: it refills the model, clears the selection and sizes the columns. Commands read the
 * selection as sorted row numbers and the current index as the mark row, act on MediaList or the
 * pane's tree, then reset or repaint the model. The context menu stores each command id in its
 * action's data for runMenuCommand, and changes to the selection or current row push button states
 * to the pane.
 */
#include "media_list_view.h"

#include "library/add_to_playlist_dialog.h"
#include "library/file_properties_sheet.h"
#include "library/library_ids.h"
#include "library/library_menu_state.h"
#include "library/library_tree_view.h"
#include "library/media_library_pane.h"
#include "library/name_dialog.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace myravia {

namespace ids = library_ids;

namespace {

// Paints the row under the mouse yellow, unless it is the one playing.
class HotItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The playing row keeps its valid green foreground; any other row under the mouse gets
        // yellow text.
        if ((option->state & QStyle::State_MouseOver) && !index.data(Qt::ForegroundRole).isValid())
            option->palette.setColor(QPalette::Text, QColor(255, 255, 0));
    }
};

}  // namespace

MediaListView::MediaListView(MediaLibraryPane& pane, PlayQueue::Style style, int controlId, QWidget* parent)
    : QTreeView(parent), pane_(pane), controlId_(controlId), queue_(style, *this) {
    setModel(&model_);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setMouseTracking(true);
    // Built-in sorting stays off. Header clicks go through the connection below to model_.sort,
    // which flips the direction on every click.
    setSortingEnabled(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this,
            [this](int column) { model_.sort(column, Qt::AscendingOrder); });
    // A black base and white text match the model's black background; the delegate paints the
    // hovered row yellow.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    setPalette(pal);
    setItemDelegate(new HotItemDelegate(this));
    // These are only starting widths, with 40 as the floor: a 300-pixel widget gives 30, so 40 is
    // used. setColumnWidths replaces them when a node is shown.
    for (int c = 0; c < MediaList::kColumnCount; ++c) setColumnWidth(c, std::max(40, width() / 10));
}

void MediaListView::showNode(LibraryTree::Node* node) {
    shown_ = node;
    // A null node shows an empty list.
    model_.show(node ? &node->folder : nullptr);
    clearSelection();
    setColumnWidths();
}

void MediaListView::refreshList() {
    // The selection is kept by row number, not by entry, so after a reorder the same positions are
    // selected again. Rows past the new end are dropped.
    const QList<int> rows = selectedRows();
    showNode(shown_);
    for (int r : rows) {
        if (r < model_.rowCount())
            selectionModel()->select(model_.index(r, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

void MediaListView::setColumnWidths() {
    const QFontMetrics fm(font());
    const bool aggregate = shown_ && shown_->folder.isAggregate();
    const bool playable = shown_ && shown_->folder.hasPlayableEntry();
    // A folder with no playable entry shows only the Name column, 1024 pixels wide.
    if (!playable) {
        for (int c = 0; c < MediaList::kColumnCount; ++c) setColumnHidden(c, c != MediaList::kName);
        setColumnWidth(MediaList::kName, 1024);
        return;
    }
    // Measured over the whole folder, like the texts the columns will show:
    // each column starts wide enough for its longest text and its heading.
    int title = 0, location = 0, author = 0, copyright = 0, album = 0, ext = 0;
    for (const MediaEntry* e : model_.list().entries()) {
        title = std::max(
            title, fm.horizontalAdvance(QString::fromStdString(MediaList::columnText(*e, MediaList::kName))));
        location = std::max(location, fm.horizontalAdvance(QString::fromStdString(e->location)));
        author = std::max(author, fm.horizontalAdvance(QString::fromStdString(e->author)));
        copyright = std::max(copyright, fm.horizontalAdvance(QString::fromStdString(e->copyright)));
        album = std::max(album, fm.horizontalAdvance(QString::fromStdString(e->album)));
        ext = std::max(ext, fm.horizontalAdvance(QString::fromStdString(e->extension)));
    }
    // Room for the cell's margins, and in the Name column for the icon too.
    const int margin = 16;
    // The icon counts as at least 16 pixels, plus 8 beyond the margin, so a 200-pixel name with a
    // 16-pixel icon needs 240.
    title += margin + std::max(16, iconSize().width()) + 8;
    // The viewport's width can be zero before layout, and the widget's width is used then.
    const int client = viewport()->width() > 0 ? viewport()->width() : width();
    for (int c = 0; c < MediaList::kColumnCount; ++c) setColumnHidden(c, false);
    // Ext shows only for aggregate folders.
    setColumnHidden(MediaList::kExt, !aggregate);
    const std::pair<int, int> measured[] = {
        {MediaList::kName, title},
        {MediaList::kExt, ext + margin},
        {MediaList::kLocation, location + margin},
        {MediaList::kAuthor, author + margin},
        {MediaList::kCopyright, copyright + margin},
        {MediaList::kAlbum, album + margin},
    };
    for (int c = 0; c < MediaList::kColumnCount; ++c) {
        if (isColumnHidden(c)) continue;
        // The measured widths then widen a column for rows out of view, but never narrow it.
        resizeColumnToContents(c);  // the rows in view and the heading
        for (const auto& [column, width] : measured)
            if (column == c && columnWidth(c) < width) setColumnWidth(c, width);
    }
    // The name leads: at least a third of the list.
    setColumnWidth(MediaList::kName, std::max(columnWidth(MediaList::kName), client / 3));
}

QList<int> MediaListView::selectedRows() const {
    QList<int> rows;
    if (!selectionModel()) return rows;
    for (const QModelIndex& i : selectionModel()->selectedRows()) rows.push_back(i.row());
    // Ascending order; deleteSelected reverses it.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The current row, which can differ from the selection; -1 when there is none.
int MediaListView::markRow() const {
    const QModelIndex c = currentIndex();
    return c.isValid() ? c.row() : -1;
}

void MediaListView::playRow(int row) {
    const auto& entries = model_.list().entries();
    if (row < 0 || row >= static_cast<int>(entries.size())) return;
    // On AskRemove the user is asked about this row's entry, and Yes runs deleteSelected on the
    // current selection.
    if (queue_.playEntry(entries, row) == PlayQueue::PlayResult::AskRemove) {
        const QString question =
            QString::fromStdString(PlayQueue::notFoundQuestion(*entries[static_cast<std::size_t>(row)]));
        if (pane_.messageBox(QStringLiteral("Myravia"), question, QMessageBox::Yes | QMessageBox::No) ==
            QMessageBox::Yes)
            deleteSelected();
    }
    // The repaint lets the playing marks set by the queue show green.
    model_.repaint();
}

void MediaListView::playSelection() {
    const QList<int> rows = selectedRows();
    // A single row goes through playRow, so a missing file can prompt for removal; several rows go
    // to the queue together.
    if (rows.size() == 1) {
        playRow(rows.front());
        return;
    }
    queue_.playSelection(model_.list().entries(), std::vector<int>(rows.begin(), rows.end()));
    model_.repaint();
}

void MediaListView::playAll() {
    queue_.playAll(model_.list().entries());
    model_.repaint();
}

void MediaListView::moveUp() {
    // Acts on the current row, not the selection. The model reset loses the current index, so it
    // is set again on the moved entry's new row and scrolled into view.
    const int row = model_.list().moveUp(markRow());
    if (row < 0) return;
    model_.refresh();
    setCurrentIndex(model_.index(row, 0));
    scrollTo(model_.index(row, 0));
}

void MediaListView::moveDown() {
    const int row = model_.list().moveDown(markRow());
    if (row < 0) return;
    model_.refresh();
    setCurrentIndex(model_.index(row, 0));
    scrollTo(model_.index(row, 0));
}

void MediaListView::deleteSelected() {
    if (!shown_) return;
    const int focus = markRow();
    QList<int> rows = selectedRows();
    // Descending order keeps each at(r) on the intended entry while higher rows are being removed.
    std::sort(rows.rbegin(), rows.rend());
    bool treeChanged = false;
    for (int r : rows) {
        MediaEntry* e = model_.list().at(static_cast<std::size_t>(r));
        // Entries that are not in the shown folder are skipped.
        if (shown_->folder.indexOf(e) < 0) continue;
        if (e->IsFolderEntry()) {
            // A folder entry removes the child node named by its title; when the tree refuses, the
            // row stays.
            if (!pane_.tree().deleteChild(shown_, e->title)) continue;
            treeChanged = true;
        } else {
            pane_.tree().removeEntry(shown_->folder, e);
        }
        model_.list().remove(e);
    }
    // A single reset after all removals; the tree is told only when a child node went away.
    model_.refresh();
    if (treeChanged) pane_.treeChanged();
    // Focus returns to the same row number if it still exists: a focus of 5 with 4 rows left sets
    // none.
    if (focus >= 0 && focus < model_.rowCount()) {
        setCurrentIndex(model_.index(focus, 0));
    }
}

void MediaListView::copyPath() {
    // Copies the path recorded by the last fillContextMenu, which is the right-clicked row's.
    if (!rightClickPath_.isEmpty()) QGuiApplication::clipboard()->setText(rightClickPath_);
}

void MediaListView::showProperties() {
    const int row = markRow();
    if (row < 0 || row >= model_.rowCount()) return;
    const MediaEntry& entry = *model_.list().at(static_cast<std::size_t>(row));
    // Properties open only for an entry that LibraryMenuState reports playable now.
    if (!LibraryMenuState::playableNow(entry)) return;
    FilePropertiesSheet sheet(entry, pane_.tree().metadataReader(), this);
    pane_.execDialog(sheet);
}

std::vector<const MediaEntry*> MediaListView::entriesInOrder() const {
    // List order, which after a sort or move differs from the folder's order.
    return {model_.list().entries().begin(), model_.list().entries().end()};
}

void MediaListView::addToPlaylist() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) return;
    QStringList names;
    // The names offered are the children of My Favorites, when that node exists.
    if (auto* fav = pane_.tree().myFavorites()) {
        for (const auto& c : fav->children) names.push_back(QString::fromStdString(c->name));
    }
    AddToPlaylistDialog dialog(names, this);
    // A cancelled dialog or an empty name adds nothing.
    if (pane_.execDialog(dialog) != QDialog::Accepted || dialog.name().isEmpty()) return;
    std::vector<const MediaEntry*> chosen;
    for (int r : rows) chosen.push_back(model_.list().at(static_cast<std::size_t>(r)));
    // Entries are passed in ascending row order of the selection.
    LibraryTree::Node* node = pane_.tree().addToPlaylist(dialog.name().toStdString(), chosen);
    pane_.treeChanged();
    if (node && pane_.treeView()) pane_.treeView()->scrollTo(pane_.treeView()->treeModel().indexOf(node));
}

void MediaListView::save() {
    if (!shown_) return;
    // The list holds exactly the folder's entries: only the order changes.
    shown_->folder.reorder(model_.list().entries());
    // refreshList refills from the reordered folder, which clears resorted and keeps the selection
    // by row.
    refreshList();
}

void MediaListView::saveAsNewPlaylist() {
    NameDialog dialog(QStringLiteral("Save As"), QStringLiteral("Enter new playlist:"), this);
    if (pane_.execDialog(dialog) != QDialog::Accepted) return;
    const std::string name = dialog.name().toStdString();
    LibraryTree& tree = pane_.tree();
    // A name that already exists under My Favorites needs a Yes before saveAsPlaylist runs.
    if (LibraryTree::findChild(tree.myFavorites(), name)) {
        if (pane_.messageBox(QString::fromUtf8(ids::kTitleWarning),
                             QString::fromUtf8(ids::kReplacePlaylistQuestion),
                             QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    LibraryTree::Node* node = tree.saveAsPlaylist(name, entriesInOrder());
    // The tree is told of the change even when no node came back.
    pane_.treeChanged();
    if (!node) return;
    if (pane_.treeView()) pane_.treeView()->scrollTo(pane_.treeView()->treeModel().indexOf(node));
    // The list is reshown only when the saved node is the one the tree has selected.
    if (tree.selected() == node) pane_.showNode(node);
}

// These hooks, used by queue_, forward to the pane's signals.
void MediaListView::sendPlay(PlayMode mode, MediaEntry* entry) { emit pane_.playRequested(mode, entry); }

void MediaListView::redrawList() { model_.repaint(); }

void MediaListView::showLibraryAgain() { emit pane_.showLibraryRequested(); }

MediaFolder* MediaListView::selectedFolder() const {
    LibraryTree::Node* node = pane_.tree().selected();
    return node ? &node->folder : nullptr;
}

PlayQueue::Options MediaListView::options() const {
    PlayQueue::Options o;
    // Defaults of 1, 1 and 0 apply when a key is missing from the settings.
    o.playlistCount = pane_.settings().readInt(ids::kSectionOptions, ids::kKeyPlaylistCount, 1);
    o.stayOnEnd = pane_.settings().readInt(ids::kSectionOptions, ids::kKeyStayOnEnd, 1);
    o.stayOnStop = pane_.settings().readInt(ids::kSectionOptions, ids::kKeyStayOnStop, 0);
    return o;
}

void MediaListView::recordMainWindowRect() { emit pane_.mainWindowRectRequested(); }

void MediaListView::fillContextMenu(QMenu& menu, int row) {
    if (!shown_ || row < 0 || row >= model_.rowCount()) return;
    const MediaEntry& entry = *model_.list().at(static_cast<std::size_t>(row));
    rightClickPath_ = QString::fromStdString(MediaList::fullPath(entry));
    // The menu state is built from the tree, the shown node, the entry and whether the list order
    // differs from the folder's.
    const auto st = LibraryMenuState::forEntry(pane_.tree(), shown_, entry, model_.list().resorted());
    menu.setTitle(QStringLiteral("Search"));
    // Each action's data holds its command id, which contextMenuEvent reads back.
    auto add = [&menu](const QString& text, LibraryMenuCommand id, bool enabled) {
        QAction* a = menu.addAction(text);
        a->setData(static_cast<int>(id));
        a->setEnabled(enabled);
    };
    add(QStringLiteral("Play"), LibraryMenuCommand::Play, st.play);
    add(QStringLiteral("Copy Path"), LibraryMenuCommand::CopyPath, st.copyPath);
    add(QStringLiteral("Delete"), LibraryMenuCommand::Delete, st.remove);
    add(QStringLiteral("Add to Playlist..."), LibraryMenuCommand::AddToPlaylist, st.addToPlaylist);
    add(QStringLiteral("Move Up"), LibraryMenuCommand::MoveUp, st.moveUp);
    add(QStringLiteral("Move Down"), LibraryMenuCommand::MoveDown, st.moveDown);
    add(QStringLiteral("Save"), LibraryMenuCommand::Save, st.save);
    add(QStringLiteral("Save As New Playlist..."), LibraryMenuCommand::SaveAs, st.saveAs);
    add(QStringLiteral("Properties..."), LibraryMenuCommand::Properties, st.properties);
}

void MediaListView::runMenuCommand(LibraryMenuCommand command) {
    switch (command) {
    case LibraryMenuCommand::Play: playSelection(); break;
    case LibraryMenuCommand::CopyPath: copyPath(); break;
    case LibraryMenuCommand::Delete: deleteSelected(); break;
    case LibraryMenuCommand::AddToPlaylist: addToPlaylist(); break;
    case LibraryMenuCommand::MoveUp: moveUp(); break;
    case LibraryMenuCommand::MoveDown: moveDown(); break;
    case LibraryMenuCommand::Save: save(); break;
    case LibraryMenuCommand::SaveAs: saveAsNewPlaylist(); break;
    case LibraryMenuCommand::Properties: showProperties(); break;
    default: break;
    }
}

void MediaListView::contextMenuEvent(QContextMenuEvent* event) {
    const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    if (!at.isValid() || !shown_) return;
    // Right-clicking outside the selection makes the clicked row current; inside the selection, it
    // stays as it is, so commands act on it.
    if (!selectionModel()->isRowSelected(at.row(), {})) {
        setCurrentIndex(at);
    }
    QMenu menu(this);
    fillContextMenu(menu, at.row());
    QAction* chosen = menu.exec(event->globalPos());
    // chosen is null when the menu is dismissed.
    if (chosen) runMenuCommand(static_cast<LibraryMenuCommand>(chosen->data().toInt()));
}

void MediaListView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint());
    if (!at.isValid()) return;
    // Every playing mark is cleared before the new play.
    for (MediaEntry* e : model_.list().entries()) e->playing = 0;
    MediaEntry* entry = model_.list().at(static_cast<std::size_t>(at.row()));
    if (entry->IsFolderEntry()) {
        // A folder entry opens the child of the tree's selected node that has the same title.
        pane_.selectNode(LibraryTree::findChild(pane_.tree().selected(), entry->title));
        return;
    }
    playRow(at.row());
}

void MediaListView::keyPressEvent(QKeyEvent* event) {
    // The Delete key removes the selection; all other keys get default handling.
    if (event->key() == Qt::Key_Delete) {
        deleteSelected();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void MediaListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    updateButtons();
}

void MediaListView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    updateButtons();
}

void MediaListView::updateButtons() {
    const int row = markRow();
    // e stays null unless there is a valid current row and a non-empty selection.
    const MediaEntry* e = row >= 0 && row < model_.rowCount() && !selectedRows().isEmpty()
                              ? model_.list().at(static_cast<std::size_t>(row))
                              : nullptr;
    pane_.applyButtons(LibraryMenuState::forListSelection(shown_, e));
}

void MediaListView::dragMoveEvent(QDragMoveEvent* event) {
    // Scroll while dragging near the edges: one line up over the top row,
    // three lines down near the bottom.
    const QPoint pos = event->position().toPoint();
    // Row 0's height is the line size, at least 1. With 20-pixel rows in a 400-pixel viewport, a y
    // below 20 scrolls up one step and a y above 340 scrolls down three.
    const int line = std::max(1, sizeHintForRow(0));
    if (pos.y() < line) verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (pos.y() > viewport()->height() - 3 * line)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 3);
    // Every drag position is accepted, and the model's drop handler changes nothing.
    event->acceptProposedAction();
}

}  // namespace myravia

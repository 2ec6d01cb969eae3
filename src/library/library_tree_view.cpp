/*
 * The library's tree window, which hands nearly every user action to MediaLibraryPane. The tree's
 * selected node serves two roles: it is the folder the pane shows, and it is the source of
 * name-list drags. currentChanged writes the selected node, and dropOnNode reads it back. Expanded
 * flags live on the nodes themselves; the expanded and collapsed signals keep them current, and
 * restoreViewState applies them again. Drops are checked in the same order in acceptsDrop and
 * dropOnNode: text names starting with "|", then desktop URLs, then media-list rows, then CD-track
 * rows.
 */
#include "library_tree_view.h"

#include "cd/disc_lookup_service.h"
#include "library/audio_cd_list_view.h"
#include "library/library_menu_state.h"
#include "library/media_category_table.h"
#include "library/media_library_pane.h"
#include "library/media_list_model.h"
#include "library/media_list_view.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>

namespace myravia {

namespace {

// True for either of the two list formats. Used to tell a plain desktop URL drag apart from a drag
// out of the library's lists.
bool hasOwnFormat(const QMimeData* data) {
    return data->hasFormat(QString::fromLatin1(MediaListModel::kMediaFileMime)) ||
           data->hasFormat(QString::fromLatin1(MediaListModel::kAudioCdMime));
}

}  // namespace

LibraryTreeView::LibraryTreeView(MediaLibraryPane& pane, QWidget* parent)
    : QTreeView(parent), pane_(pane), model_(pane.tree()) {
    setModel(&model_);
    setHeaderHidden(true);
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    // Nothing starts in-place editing from the view; renaming goes through the menu's Rename
    // command to the pane.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    setPalette(pal);
    // These keep Node::expanded in step with the view so that the state can be saved. They also
    // fire during restoreViewState's setExpanded calls and write back the same value.
    connect(this, &QTreeView::expanded, this, [](const QModelIndex& i) {
        if (auto* n = LibraryTreeModel::nodeOf(i)) n->expanded = true;
    });
    connect(this, &QTreeView::collapsed, this, [](const QModelIndex& i) {
        if (auto* n = LibraryTreeModel::nodeOf(i)) n->expanded = false;
    });
}

LibraryTree::Node* LibraryTreeView::currentNode() const { return LibraryTreeModel::nodeOf(currentIndex()); }

void LibraryTreeView::restoreViewState() {
    // The reset and the expand calls can move the current index; the guard stops currentChanged
    // from overwriting the stored selection meanwhile.
    restoring_ = true;
    model_.reload();
    LibraryTree& tree = pane_.tree();
    tree.forEachNode([this](LibraryTree::Node* n) {
        // Only nodes that have children are expanded or collapsed; a leaf keeps its stored flag.
        if (!n->children.empty()) setExpanded(model_.indexOf(n), n->expanded);
    });
    restoring_ = false;
    // Runs after the guard is lifted. showNode is called directly so the list appears even when
    // setCurrentIndex leaves the current index unchanged and emits nothing.
    if (LibraryTree::Node* sel = tree.selected()) {
        setCurrentIndex(model_.indexOf(sel));
        pane_.showNode(sel);
    }
    if (LibraryTree::Node* top = tree.firstVisible())
        scrollTo(model_.indexOf(top), QAbstractItemView::PositionAtTop);
}

void LibraryTreeView::recordViewState() {
    // The item at (1,1) in the viewport is the topmost visible row. On an empty tree it is null,
    // which clears the stored node.
    pane_.tree().setFirstVisible(LibraryTreeModel::nodeOf(indexAt(QPoint(1, 1))));
}

void LibraryTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (restoring_) return;
    LibraryTree::Node* node = LibraryTreeModel::nodeOf(current);
    if (!node) return;
    pane_.tree().setSelected(node);
    pane_.showNode(node);
}

void LibraryTreeView::fillContextMenu(QMenu& menu, const LibraryTree::Node* node) const {
    // LibraryMenuState decides which actions are enabled. Each action stores its command as an
    // int, and contextMenuEvent turns it back into a LibraryMenuCommand.
    const auto st = LibraryMenuState::forNode(pane_.tree(), node);
    auto add = [](QMenu& m, const QString& text, LibraryMenuCommand id, bool enabled) {
        QAction* a = m.addAction(text);
        a->setData(static_cast<int>(id));
        a->setEnabled(enabled);
    };
    add(menu, QStringLiteral("New Folder..."), LibraryMenuCommand::NewFolder, st.newFolder);
    add(menu, QStringLiteral("Play All"), LibraryMenuCommand::PlayAll, st.playAll);
    add(menu, QStringLiteral("Rename"), LibraryMenuCommand::Rename, st.rename);
    add(menu, QStringLiteral("Remove"), LibraryMenuCommand::Remove, st.remove);
    add(menu, QStringLiteral("Search Local Media..."), LibraryMenuCommand::Search, st.search);
    add(menu, QStringLiteral("Play Option..."), LibraryMenuCommand::PlayOption, st.playOption);
    QMenu* imports = menu.addMenu(QStringLiteral("Import Playlist..."));
    add(*imports, QStringLiteral("Yahoo"), LibraryMenuCommand::ImportYahoo, st.importYahoo);
    add(*imports, QStringLiteral("MusicMatch"), LibraryMenuCommand::ImportMusicMatch, st.importMusicMatch);
    // The two CD actions are added only for the Audio CD node itself, not for its children.
    if (node && node == pane_.tree().audioCd()) {
        // The disc lookup carries these out; without one, or before it has
        // recognised the disc, they have nothing to show.
        const AudioCdListView* cd = pane_.cdTrackView();
        const bool recognised = cd && cd->discLookup() && cd->discRecognised();
        // The artist's page is on the web: offered only while the player is on line.
        const bool online = recognised && cd->discLookup()->prepare();
        menu.addSeparator();
        add(menu, QStringLiteral("More Info"), LibraryMenuCommand::MoreInfo, online);
        add(menu, QStringLiteral("Edit/View CD"), LibraryMenuCommand::EditCd, recognised);
    }
}

void LibraryTreeView::runMenuCommand(LibraryMenuCommand command, LibraryTree::Node* node) {
    // Only Rename and Remove use node; every other command acts on the pane's current state.
    // Unknown ids are ignored.
    switch (command) {
    case LibraryMenuCommand::NewFolder: pane_.newFolder(); break;
    case LibraryMenuCommand::MoreInfo:
        if (pane_.cdTrackView()) pane_.cdTrackView()->showMoreInfo();
        break;
    case LibraryMenuCommand::EditCd:
        if (pane_.cdTrackView()) pane_.cdTrackView()->editDisc();
        break;
    case LibraryMenuCommand::PlayAll: pane_.playAllOnNode(); break;
    case LibraryMenuCommand::Rename: pane_.renameNode(node); break;
    case LibraryMenuCommand::Remove: pane_.removeNode(node); break;
    case LibraryMenuCommand::Search: pane_.searchLocalMedia(); break;
    case LibraryMenuCommand::PlayOption: pane_.playOption(); break;
    case LibraryMenuCommand::ImportYahoo: pane_.importYahoo(); break;
    case LibraryMenuCommand::ImportMusicMatch: pane_.importMusicMatch(); break;
    default: break;
    }
}

void LibraryTreeView::contextMenuEvent(QContextMenuEvent* event) {
    // A right-click on empty space shows no menu. A click on a node makes it current first, and
    // currentChanged then selects and shows it, so pane commands that act on the current node see
    // this node.
    const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
    LibraryTree::Node* node = LibraryTreeModel::nodeOf(at);
    if (!node) return;
    setCurrentIndex(at);
    QMenu menu(this);
    fillContextMenu(menu, node);
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen) runMenuCommand(static_cast<LibraryMenuCommand>(chosen->data().toInt()), node);
}

void LibraryTreeView::keyPressEvent(QKeyEvent* event) {
    // Delete removes the current node through the pane and is never passed on to QTreeView.
    if (event->key() == Qt::Key_Delete) {
        if (LibraryTree::Node* node = currentNode()) pane_.removeNode(node);
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool LibraryTreeView::acceptsDrop(const QMimeData* mime, const LibraryTree::Node* node) const {
    if (!mime || !node) return false;
    const LibraryTree& tree = pane_.tree();
    const QString text = mime->hasText() ? mime->text() : QString();
    // A drag out of the library starts at the shown folder: dropping it back
    // there does nothing. Files from the desktop come from no folder.
    const bool fromDesktop = mime->hasUrls() && !hasOwnFormat(mime) && !text.startsWith(QLatin1Char('|'));
    // Library drags start at the selected folder, so a drop back onto it is refused. Desktop files
    // are still accepted there.
    if (!fromDesktop && node == tree.selected()) return false;
    if (text.startsWith(QLatin1Char('|'))) {
        const LibraryTree::Node* lm = tree.localMedia();
        // For a name list, the target may not be Local Media, Recent Files, or any node one or two
        // levels below Local Media.
        const bool underLocal = node->parent && (node->parent == lm || (node->parent->parent == lm));
        return node != lm && node != tree.recentFiles() && !underLocal;
    }
    if (mime->hasUrls() && !hasOwnFormat(mime)) {
        for (const QUrl& u : mime->urls()) {
            // findRow > 0 means a known media extension. One such local file is enough to accept
            // the whole drop.
            if (u.isLocalFile() && MediaCategoryTable::findRow(u.toLocalFile().toStdString()) > 0)
                return true;
        }
        return false;
    }
    // Media-list rows may go to any folder; CD-track rows may go only to children of Audio CD.
    if (mime->hasFormat(QString::fromLatin1(MediaListModel::kMediaFileMime))) return true;
    if (mime->hasFormat(QString::fromLatin1(MediaListModel::kAudioCdMime)))
        return node->parent && node->parent == tree.audioCd();
    return false;
}

bool LibraryTreeView::dropOnNode(const QMimeData* mime, LibraryTree::Node* node) {
    if (!acceptsDrop(mime, node)) return false;
    LibraryTree& tree = pane_.tree();
    LibraryTree::Node* source = tree.selected();
    const QString text = mime->hasText() ? mime->text() : QString();
    if (text.startsWith(QLatin1Char('|'))) {
        if (!source) return false;
        // From a category folder directly under Audio or Video, entries are copied; from any other
        // folder they are moved.
        const bool keepSource =
            source->parent && (source->parent == tree.audio() || source->parent == tree.video());
        // Example: "|a.mp3|b.mp3|" splits into "a.mp3" and "b.mp3". Names missing from the source
        // are skipped. A name the target already has is not copied again, but on a move it still
        // leaves the source.
        for (const QString& name : text.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
            MediaEntry* e = LibraryTree::findEntry(source->folder, name.toStdString());
            if (!e) continue;
            if (!LibraryTree::findEntry(node->folder, name.toStdString()))
                tree.addCopy(node->folder, *e, false);
            if (!keepSource) tree.removeEntry(source->folder, e);
        }
        // The source list is shown again because moved entries have left it.
        pane_.showNode(source);
        return true;
    }
    if (mime->hasUrls() && !hasOwnFormat(mime)) {
        LibraryTree::Node* where = nullptr;
        MediaEntry* last = nullptr;
        for (const QUrl& u : mime->urls()) {
            if (!u.isLocalFile()) continue;
            const std::string path = u.toLocalFile().toStdString();
            const int row = MediaCategoryTable::findRow(path);
            // Non-local URLs and files with no category row are skipped, the same way acceptsDrop
            // judged them.
            if (row <= 0) continue;
            LibraryTree::Node* n = nullptr;
            // Each file is filed into a category node. where ends as the last node any file went
            // to, and last as the last entry created.
            if (MediaEntry* e = tree.fileMediaFile(path, row, &n)) last = e;
            if (n) where = n;
        }
        // Aggregates are rebuilt once after all files are filed, not once per file.
        tree.rebuildAggregates();
        if (!where) return false;
        where->parent->expanded = true;
        pane_.treeChanged();
        pane_.selectNode(where);
        // Makes the newest entry current in the list shown for where, if that list contains it.
        if (last && pane_.shownList()) {
            const int r = pane_.shownList()->model().list().indexOf(last);
            if (r >= 0) pane_.shownList()->setCurrentIndex(pane_.shownList()->model().index(r, 0));
        }
        return true;
    }
    MediaListView* list = pane_.shownList();
    if (!list) return false;
    // If the media-file format is absent, the data must be CD rows, since acceptsDrop lets nothing
    // else reach this point.
    const bool cd = !mime->hasFormat(QString::fromLatin1(MediaListModel::kMediaFileMime));
    const QByteArray block =
        mime->data(QString::fromLatin1(cd ? MediaListModel::kAudioCdMime : MediaListModel::kMediaFileMime));
    std::vector<const MediaEntry*> entries;
    // Row numbers index the list shown at drop time; rows beyond its end are dropped.
    for (int r : MediaListModel::decodeRows(block)) {
        if (r < static_cast<int>(list->model().list().size()))
            entries.push_back(list->model().list().at(static_cast<std::size_t>(r)));
    }
    // CD tracks are copied straight into the node's folder. Media-list entries go through
    // addToPlaylist, which looks the playlist up by the node's name.
    if (cd) {
        for (const MediaEntry* e : entries) tree.addCopy(node->folder, *e, false);
    } else {
        tree.addToPlaylist(node->name, entries);
    }
    pane_.treeChanged();
    return true;
}

// Every drag may enter; dragMoveEvent decides for each item under the cursor.
void LibraryTreeView::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void LibraryTreeView::dragMoveEvent(QDragMoveEvent* event) {
    QTreeView::dragMoveEvent(event);
    LibraryTree::Node* node = LibraryTreeModel::nodeOf(indexAt(event->position().toPoint()));
    if (acceptsDrop(event->mimeData(), node)) {
        // Holding Ctrl shows the drag as a copy; otherwise it shows as a move.
        event->setDropAction((event->modifiers() & Qt::ControlModifier) ? Qt::CopyAction : Qt::MoveAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void LibraryTreeView::dropEvent(QDropEvent* event) {
    LibraryTree::Node* node = LibraryTreeModel::nodeOf(indexAt(event->position().toPoint()));
    // dropOnNode checks acceptsDrop again, so a drop onto empty space (a null node) is ignored.
    if (dropOnNode(event->mimeData(), node)) event->acceptProposedAction();
    else
        event->ignore();
}

}  // namespace myravia

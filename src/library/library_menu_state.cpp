/*
 * Works out which library commands are enabled from the tree's special roots and the entries'
 * flags alone. Each function fills a fresh struct whose defaults cover the cases it leaves unset.
 * forEntry relies on playableNow, which checks the disk for local files. The button-bar results
 * keep -1 for every button whose state should not change.
 */
#include "library_menu_state.h"

#include <sys/stat.h>
#include <unistd.h>

namespace myravia {

namespace {

// True only for the two roots that hold playlists; a null node gives false.
bool isPlaylistParent(const LibraryTree& tree, const LibraryTree::Node* node) {
    return node && (node == tree.myFavorites() || node == tree.audioCd());
}

}  // namespace

bool LibraryMenuState::playableNow(const MediaEntry& e) {
    // An address counts as playable without any check; a local file must stat as a regular file
    // and be readable right now.
    if (e.flags & MediaEntry::kUrl) return true;
    if (!(e.flags & MediaEntry::kLocalFile)) return false;
    struct stat st {};
    return ::stat(e.file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(e.file.c_str(), R_OK) == 0;
}

LibraryMenuState::Tree LibraryMenuState::forNode(const LibraryTree& tree, const LibraryTree::Node* node) {
    Tree s;
    if (!node) return s;
    // Play All is never offered on Local Media or its direct children; Rename and Play Option need
    // a direct child of My Favorites or Audio CD.
    const bool localOrChild =
        node == tree.localMedia() || (node->parent && node->parent == tree.localMedia());
    s.newFolder = isPlaylistParent(tree, node);
    s.playAll = !localOrChild && node->folder.hasPlayableEntry();
    s.rename = isPlaylistParent(tree, node->parent);
    s.playOption = s.rename;
    s.remove = tree.canRemove(node);
    return s;
}

LibraryMenuState::List LibraryMenuState::forEntry(const LibraryTree& tree, const LibraryTree::Node* shown,
                                                  const MediaEntry& entry, bool resorted) {
    List s;
    const bool folderPlayable = shown && shown->folder.hasPlayableEntry();
    // A playable entry enables every list command, with Save also needing a resorted list in a
    // folder with something playable. Otherwise only Delete can be on, for an entry shown in My
    // Favorites or flagged unknown or missing.
    if (playableNow(entry)) {
        s.play = s.copyPath = s.remove = s.addToPlaylist = s.moveUp = s.moveDown = s.saveAs = s.properties =
            true;
        s.save = resorted && folderPlayable;
        return s;
    }
    s.remove = (shown && shown == tree.myFavorites()) || (entry.flags & MediaEntry::kUnknownOrMissing) != 0;
    return s;
}

LibraryMenuState::Buttons LibraryMenuState::forSelectedNode(const LibraryTree& tree,
                                                            const LibraryTree::Node* node) {
    Buttons b;
    b.search = 1;
    b.newFolder = isPlaylistParent(tree, node) ? 1 : 0;
    // Audio CD offers Play All even when it holds no playable entry.
    b.playAll = node && (node->folder.hasPlayableEntry() || node == tree.audioCd()) ? 1 : 0;
    return b;
}

LibraryMenuState::Buttons LibraryMenuState::forListSelection(const LibraryTree::Node* shown,
                                                             const MediaEntry* entry) {
    Buttons b;
    // With no selection, Play All keeps its state. A folder entry disables moving and takes Play
    // All from its subfolder. Any other entry that is not playable leaves every button unchanged.
    if (!entry) {
        b.play = b.moveUp = b.moveDown = 0;
    } else if (entry->IsFolderEntry()) {
        b.moveUp = b.moveDown = 0;
        const LibraryTree::Node* sub = LibraryTree::findChild(shown, entry->title);
        b.playAll = sub && sub->folder.hasPlayableEntry() ? 1 : 0;
    } else if (entry->IsPlayable()) {
        b.play = b.moveUp = b.moveDown = 1;
    }
    return b;
}

}  // namespace myravia

#pragma once

#include "library/library_tree.h"

namespace myravia {

// Which commands of the library's menus and button bar are enabled, decided
// from the tree and the entry concerned alone, so windows only apply them.
class LibraryMenuState {
public:
    // Tree menu (right-click on a node).
    struct Tree {
        bool newFolder = false;
        bool playAll = false;
        bool rename = false;
        bool remove = false;
        bool search = true;
        bool playOption = false;
        bool importYahoo = true;
        bool importMusicMatch = true;
    };
    // List menu (right-click on an entry).
    struct List {
        bool play = false;
        bool copyPath = false;
        bool remove = false;  // "Delete"
        bool addToPlaylist = false;
        bool moveUp = false;
        bool moveDown = false;
        bool save = false;
        bool saveAs = false;
        bool properties = false;
    };
    // Button bar; unset members keep their state.
    struct Buttons {
        int search = -1;
        int newFolder = -1;
        int play = -1;
        int playAll = -1;
        int moveUp = -1;
        int moveDown = -1;
    };

    static Tree forNode(const LibraryTree& tree, const LibraryTree::Node* node);
    // entry: the one at the selection mark; shown: the node whose list it is.
    static List forEntry(const LibraryTree& tree, const LibraryTree::Node* shown, const MediaEntry& entry,
                         bool resorted);
    static Buttons forSelectedNode(const LibraryTree& tree, const LibraryTree::Node* node);
    // entry null: nothing selected in the list.
    static Buttons forListSelection(const LibraryTree::Node* shown, const MediaEntry* entry);
    // A local file readable now, or an address.
    static bool playableNow(const MediaEntry& entry);
};

}  // namespace myravia

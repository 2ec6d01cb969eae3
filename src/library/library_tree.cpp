/*
 * Keeps the media library as a tree of heap-allocated nodes, each owning a MediaFolder of entries,
 * with role pointers (local media, audio, video, the two aggregates, favorites, recent files,
 * audio CD) set when nodes of those names are first created. An aggregate folder only lists
 * entries owned by the category folders beside it, so every removal passes through aboutToFree,
 * which runs the free hook and strips the entries from both aggregates before the owning folder
 * frees them. Nodes are addressed by bar-separated paths matched without case, and the same paths
 * save and restore which nodes are expanded, selected and first visible.
 */
#include "library_tree.h"

#include "base/ascii_text.h"
#include "library/library_ids.h"
#include "library/local_media_search.h"
#include "library/media_category_table.h"
#include "library/metadata_reader.h"
#include "media/media_kinds.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace myravia {

namespace ids = library_ids;

namespace {

// Empty pieces are dropped, so "|A||B|" gives A and B, and "" or "|" gives nothing; looping while
// start <= size keeps a last piece that has no closing bar.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t bar = path.find('|', start);
        if (bar == std::string_view::npos) bar = path.size();
        if (bar > start) parts.push_back(path.substr(start, bar - start));
        start = bar + 1;
    }
    return parts;
}

// Only these four names may create a root in resolvePath.
bool isRootName(std::string_view name) {
    return equalsNoCase(name, ids::kLocalMedia) || equalsNoCase(name, ids::kMyFavorites) ||
           equalsNoCase(name, ids::kRecentFiles) || equalsNoCase(name, ids::kAudioCd);
}

// Queue link, playing state and loop count belong to a live entry and are cleared on every copy
// put into a folder.
void resetRunTimeFields(MediaEntry& e) {
    e.queuedFrom = nullptr;
    e.playing = 0;
    e.loopCounter = 0;
}

}  // namespace

LibraryTree::LibraryTree() = default;

LibraryTree::~LibraryTree() { clear(); }

void LibraryTree::clear() {
    // Aggregates refer to entries of their siblings; empty them first.
    if (allAudio_) allAudio_->folder.clear();
    if (allVideo_) allVideo_->folder.clear();
    roots_.clear();
    // The roles point into the nodes just freed, so each is reset; loaded_ and empty_ are left as
    // they were.
    localMedia_ = audio_ = video_ = allAudio_ = allVideo_ = nullptr;
    myFavorites_ = recentFiles_ = audioCd_ = nullptr;
    selected_ = firstVisible_ = nullptr;
}

void LibraryTree::takeContentsOf(LibraryTree& other) {
    clear();
    // The nodes live on the heap: the roles, parents and aggregates that
    // point at them stay right as they move.
    roots_ = std::move(other.roots_);
    // A moved-from vector is only valid, not guaranteed empty, so other is cleared explicitly.
    other.roots_.clear();
    localMedia_ = std::exchange(other.localMedia_, nullptr);
    audio_ = std::exchange(other.audio_, nullptr);
    video_ = std::exchange(other.video_, nullptr);
    allAudio_ = std::exchange(other.allAudio_, nullptr);
    allVideo_ = std::exchange(other.allVideo_, nullptr);
    myFavorites_ = std::exchange(other.myFavorites_, nullptr);
    recentFiles_ = std::exchange(other.recentFiles_, nullptr);
    audioCd_ = std::exchange(other.audioCd_, nullptr);
    selected_ = std::exchange(other.selected_, nullptr);
    firstVisible_ = std::exchange(other.firstVisible_, nullptr);
    loaded_ = std::exchange(other.loaded_, false);
    empty_ = std::exchange(other.empty_, true);
}

// Builds the tree from a semicolon list: items starting with a bar are paths created through
// resolvePath, and the first three other items become, wrapped in bars, an expanded path, the
// selection and the first visible node; any later plain items are ignored.
void LibraryTree::buildDefaultTree() {
    clear();
    empty_ = true;
    ViewState state;
    int plain = 0;
    std::string_view text = ids::kDefaultTree;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t semi = text.find(';', start);
        if (semi == std::string_view::npos) semi = text.size();
        const std::string_view item = text.substr(start, semi - start);
        start = semi + 1;
        if (item.empty()) continue;
        if (item[0] == '|') {
            resolvePath(item);
            continue;
        }
        const std::string path = "|" + std::string(item) + "|";
        // For plain items A;B;C the state gets "|A|" expanded, "|B|" selected and "|C|" first
        // visible.
        if (plain == 0) state.expanded.push_back(path);
        else if (plain == 1)
            state.selected = path;
        else if (plain == 2)
            state.firstVisible = path;
        ++plain;
    }
    // A freshly built default tree counts as not loaded.
    loaded_ = false;
    restoreViewState(state);
}

LibraryTree::Node* LibraryTree::findRoot(std::string_view name) const {
    for (const auto& r : roots_) {
        if (equalsNoCase(r->name, name)) return r.get();
    }
    return nullptr;
}

LibraryTree::Node* LibraryTree::findChild(const Node* node, std::string_view name) {
    if (!node) return nullptr;
    for (const auto& c : node->children) {
        if (equalsNoCase(c->name, name)) return c.get();
    }
    return nullptr;
}

// Children of the local media, favorites and audio CD roots get LocalMedia, Playlist and CdTrack;
// children of the audio or video node directly under local media get Audio or Video; any other
// child, and any child of the recent files root, gets None.
LibraryTree::View LibraryTree::viewForChildOf(const Node* parent) {
    if (!parent) return View::None;
    if (!parent->parent) {
        if (equalsNoCase(parent->name, ids::kLocalMedia)) return View::LocalMedia;
        if (equalsNoCase(parent->name, ids::kMyFavorites)) return View::Playlist;
        if (equalsNoCase(parent->name, ids::kAudioCd)) return View::CdTrack;
        return View::None;
    }
    if (parent->parent && !parent->parent->parent && equalsNoCase(parent->parent->name, ids::kLocalMedia)) {
        if (equalsNoCase(parent->name, ids::kAudio)) return View::Audio;
        if (equalsNoCase(parent->name, ids::kVideo)) return View::Video;
    }
    return View::None;
}

// parent must not be null, since its children are appended to. The aggregate flag is given only to
// the all-audio or all-video name directly under the audio or video role node.
LibraryTree::Node* LibraryTree::insertChild(Node* parent, const std::string& name) {
    const bool aggregate = (parent == audio_ && parent && equalsNoCase(name, ids::kAllAudio)) ||
                           (parent == video_ && parent && equalsNoCase(name, ids::kAllVideo));
    auto node = std::make_unique<Node>(name, parent, aggregate);
    node->view = viewForChildOf(parent);
    Node* raw = node.get();
    parent->children.push_back(std::move(node));
    // Roles below the roots.
    if (parent == localMedia_ && equalsNoCase(name, ids::kAudio) && !audio_) audio_ = raw;
    if (parent == localMedia_ && equalsNoCase(name, ids::kVideo) && !video_) video_ = raw;
    if (aggregate && parent == audio_ && !allAudio_) allAudio_ = raw;
    if (aggregate && parent == video_ && !allVideo_) allVideo_ = raw;
    return raw;
}

// Walks the path from its root, creating what is missing; returns null for an empty path, one
// deeper than kMaxDepth, or an unknown root name.
LibraryTree::Node* LibraryTree::resolvePath(std::string_view path) {
    const auto parts = splitPath(path);
    if (parts.empty() || parts.size() > kMaxDepth) return nullptr;
    Node* node = findRoot(parts[0]);
    if (!node) {
        if (!isRootName(parts[0])) return nullptr;
        auto root = std::make_unique<Node>(std::string(parts[0]), nullptr, false);
        node = root.get();
        roots_.push_back(std::move(root));
        if (equalsNoCase(node->name, ids::kLocalMedia)) {
            node->view = View::LocalMedia;
            localMedia_ = node;
        } else if (equalsNoCase(node->name, ids::kMyFavorites)) {
            node->view = View::LocalMedia;
            myFavorites_ = node;
        } else if (equalsNoCase(node->name, ids::kRecentFiles)) {
            node->view = View::Playlist;
            recentFiles_ = node;
        } else {
            // isRootName has admitted only four names, so this branch is the audio CD root.
            node->view = View::CdTrack;
            node->icon = 1;
            audioCd_ = node;
        }
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::string name(parts[i]);
        // Older libraries name the video categories by their short forms.
        if (node == video_ && video_) {
            if (equalsNoCase(name, "Wmf")) name = "Windows Media";
            else if (equalsNoCase(name, "Rmf"))
                name = "Real Media";
        }
        Node* child = findChild(node, name);
        if (!child) {
            // Every created child is mirrored by a folder entry titled with its name in the
            // parent's folder; renameNode, deleteChild and removeNode find it by that title.
            addFolderEntry(node, name, false);
            child = insertChild(node, name);
        }
        node = child;
    }
    return node;
}

// Lookup only: nothing is created, there is no depth limit and short video names are not mapped,
// so a path using "Wmf" finds nothing.
LibraryTree::Node* LibraryTree::findPath(std::string_view path) const {
    const auto parts = splitPath(path);
    if (parts.empty()) return nullptr;
    Node* node = findRoot(parts[0]);
    for (std::size_t i = 1; node && i < parts.size(); ++i) node = findChild(node, parts[i]);
    return node;
}

// Joins the names from the root down, so node B under root A gives "|A|B|" and null gives "|".
std::string LibraryTree::pathOf(const Node* node) {
    std::vector<const Node*> chain;
    for (; node; node = node->parent) chain.push_back(node);
    std::string path = "|";
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += (*it)->name;
        path += '|';
    }
    return path;
}

// Returns null for a null node or an aggregate folder; the entry carries kFolderEntry and the
// child's name as its title.
MediaEntry* LibraryTree::addFolderEntry(Node* node, const std::string& name, bool atHead) {
    if (!node || node->folder.isAggregate()) return nullptr;
    auto e = std::make_unique<MediaEntry>();
    e->flags = MediaEntry::kFolderEntry;
    e->title = name;
    e->extension = "***";
    return atHead ? node->folder.prepend(std::move(e)) : node->folder.append(std::move(e));
}

// Returns null and adds nothing for an aggregate folder, a file already present (compared exactly,
// with case), or a local file whose derived size is 0 KB; otherwise metadata is filled before the
// entry is added.
MediaEntry* LibraryTree::addEntryByFile(MediaFolder& folder, const std::string& file, std::uint32_t kindFlags,
                                        bool atHead) {
    if (folder.isAggregate()) return nullptr;
    for (const MediaEntry* e : folder.entries()) {
        if (!e->IsFolderEntry() && e->file == file) return nullptr;
    }
    auto e = std::make_unique<MediaEntry>();
    e->file = file;
    e->flags = kindFlags;
    e->Derive();
    if ((e->flags & MediaEntry::kLocalFile) && e->sizeKB == 0) return nullptr;
    fillMetadata(*e);
    return atHead ? folder.prepend(std::move(e)) : folder.append(std::move(e));
}

// Metadata is not read here; addToRecentFiles fills it after the copy is placed.
MediaEntry* LibraryTree::addCopy(MediaFolder& folder, const MediaEntry& entry, bool atHead) {
    if (folder.isAggregate()) return nullptr;
    auto copy = entry.Copy();
    resetRunTimeFields(*copy);
    return atHead ? folder.prepend(std::move(copy)) : folder.append(std::move(copy));
}

// Folder entries match by title, others by file, both without case; the first match wins.
MediaEntry* LibraryTree::findEntry(const MediaFolder& folder, std::string_view name) {
    for (MediaEntry* e : folder.entries()) {
        if (equalsNoCase(e->IsFolderEntry() ? e->title : e->file, name)) return e;
    }
    return nullptr;
}

// Each aggregate is reordered to its surviving entries in their old order, and only when at least
// one entry was dropped.
void LibraryTree::dropFromAggregates(const std::vector<const MediaEntry*>& entries) {
    if (entries.empty()) return;
    std::unordered_set<const MediaEntry*> gone(entries.begin(), entries.end());
    for (Node* agg : {allAudio_, allVideo_}) {
        if (!agg) continue;
        std::vector<MediaEntry*> kept;
        kept.reserve(agg->folder.size());
        for (MediaEntry* e : agg->folder.entries()) {
            if (!gone.count(e)) kept.push_back(e);
        }
        if (kept.size() != agg->folder.size()) agg->folder.reorder(kept);
    }
}

// The hook runs first, while the entries are still listed and alive, then the aggregates drop
// them; callers free the entries afterwards.
void LibraryTree::aboutToFree(const std::vector<const MediaEntry*>& entries) {
    if (entries.empty()) return;
    if (freeHook_) freeHook_(entries);
    dropFromAggregates(entries);
}

// A non-aggregate folder frees the entry only if it holds it. For an aggregate, the owning
// category folder under audio or video is searched and removal recurses there; if no owner is
// found, the aggregate only unlists it.
void LibraryTree::removeEntry(MediaFolder& folder, MediaEntry* entry) {
    if (!entry) return;
    if (folder.isAggregate()) {
        // The aggregate only lists it; free it where it is owned.
        for (Node* cat : {audio_, video_}) {
            if (!cat) continue;
            for (const auto& c : cat->children) {
                if (!c->folder.isAggregate() && c->folder.indexOf(entry) >= 0) {
                    removeEntry(c->folder, entry);
                    return;
                }
            }
        }
        folder.take(entry);
        return;
    }
    if (folder.indexOf(entry) < 0) return;
    aboutToFree({entry});
    folder.take(entry);
}

// Aggregates are refused; they are refilled through rebuildAggregates instead.
void LibraryTree::clearFolder(MediaFolder& folder) {
    if (folder.isAggregate()) return;
    std::vector<const MediaEntry*> gone;
    for (const MediaEntry* e : folder.entries()) gone.push_back(e);
    aboutToFree(gone);
    folder.clear();
}

// Each aggregate is emptied and relisted from every other child of its category, in child order
// then folder order, skipping folder entries; with no category it stays empty.
void LibraryTree::rebuildAggregates() {
    const std::pair<Node*, Node*> pairs[] = {{audio_, allAudio_}, {video_, allVideo_}};
    for (const auto& [cat, agg] : pairs) {
        if (!agg) continue;
        agg->folder.clear();
        if (!cat) continue;
        for (const auto& c : cat->children) {
            if (c.get() == agg) continue;
            for (MediaEntry* e : c->folder.entries()) {
                if (!e->IsFolderEntry()) agg->folder.appendRef(e);
            }
        }
    }
}

// Accepts URL entries and regular files readable by this process. Returns false when nothing
// changes: no recent files root, an unusable file, or a file already first. A file found further
// down is moved to the head and returns true.
bool LibraryTree::addToRecentFiles(const MediaEntry& entry) {
    if (!recentFiles_) return false;
    bool usable = (entry.flags & MediaEntry::kUrl) != 0;
    if (!usable && !entry.file.empty()) {
        struct stat st {};
        usable = ::stat(entry.file.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                 ::access(entry.file.c_str(), R_OK) == 0;
    }
    if (!usable) return false;
    MediaFolder& recent = recentFiles_->folder;
    for (MediaEntry* e : recent.entries()) {
        if (!e->IsFolderEntry() && e->file == entry.file) {
            if (recent.indexOf(e) == 0) return false;
            recent.prepend(recent.take(e));
            return true;
        }
    }
    // With kRecentFilesMax entries present, the last one is freed so the prepended copy keeps the
    // count at kRecentFilesMax.
    if (recent.size() > kRecentFilesMax - 1) {
        MediaEntry* oldest = recent.at(recent.size() - 1);
        aboutToFree({oldest});
        recent.take(oldest);
    }
    // A file opened directly knows only what the player saw: its own facts
    // (bit rate, tags) come from the file.
    if (MediaEntry* added = addCopy(recent, entry, true)) fillMetadata(*added);
    return true;
}

// Only under favorites or the audio CD root, for a nonempty name not yet used there without case;
// its folder entry goes to the head of the parent's folder and the parent is expanded.
LibraryTree::Node* LibraryTree::newFolder(Node* parent, const std::string& name) {
    if (!parent || name.empty() || (parent != myFavorites_ && parent != audioCd_)) return nullptr;
    if (findChild(parent, name)) return nullptr;
    Node* child = insertChild(parent, name);
    addFolderEntry(parent, name, true);
    parent->expanded = true;
    return child;
}

// Roots are not renamed; the first folder entry whose title equals the old name exactly is renamed
// with the node.
void LibraryTree::renameNode(Node* node, const std::string& newName) {
    if (!node || !node->parent) return;
    for (MediaEntry* e : node->parent->folder.entries()) {
        if (e->IsFolderEntry() && e->title == node->name) {
            e->title = newName;
            break;
        }
    }
    node->name = newName;
}

// Refuses the audio, video and aggregate role nodes and a missing child (also when parent is
// null); otherwise its folder entry, matched without case, is freed before the subtree.
bool LibraryTree::deleteChild(Node* parent, const std::string& name) {
    Node* child = findChild(parent, name);
    if (!child || child == audio_ || child == video_ || child == allAudio_ || child == allVideo_)
        return false;
    for (MediaEntry* e : parent->folder.entries()) {
        if (e->IsFolderEntry() && equalsNoCase(e->title, name)) {
            aboutToFree({e});
            parent->folder.take(e);
            break;
        }
    }
    deleteNode(child);
    return true;
}

// Local media and its direct children are never removable; favorites only when it has a playlist
// or a playable entry; recent files only when it has a playable entry; any other node is.
bool LibraryTree::canRemove(const Node* node) const {
    if (!node) return false;
    if (node == localMedia_ || (node->parent && node->parent == localMedia_)) return false;
    if (node == myFavorites_ && node->children.empty() && !node->folder.hasPlayableEntry()) return false;
    if (node == recentFiles_ && !node->folder.hasPlayableEntry()) return false;
    return true;
}

// A pointer counts as inside when the node is found walking up its parents; null is never inside.
void LibraryTree::forgetNode(const Node* node) {
    // Forget pointers into the subtree that is about to go.
    auto inside = [node](const Node* n) {
        for (; n; n = n->parent) {
            if (n == node) return true;
        }
        return false;
    };
    if (inside(selected_)) selected_ = nullptr;
    if (inside(firstVisible_)) firstVisible_ = nullptr;
}

// Selection pointers are dropped first, then owned entries of every visited folder are reported
// through aboutToFree while still alive; erasing the unique_ptr then frees the node, its subtree
// and their entries.
void LibraryTree::deleteNode(Node* node) {
    forgetNode(node);
    std::vector<const MediaEntry*> gone;
    auto collect = [&gone](Node* n) {
        if (!n->folder.isAggregate())
            gone.insert(gone.end(), n->folder.entries().begin(), n->folder.entries().end());
    };
    visit(node, collect);
    aboutToFree(gone);
    auto& siblings = node->parent ? node->parent->children : roots_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
        if (it->get() == node) {
            siblings.erase(it);
            // Returning at once avoids using the iterator that erase invalidated.
            return;
        }
    }
}

// Categories under audio or video and the recent files root keep their node and lose only their
// entries; the favorites root loses every playlist, back to front, and its entries; a child of
// favorites or the audio CD root is deleted with its folder entry. *removed reports whether
// anything changed.
LibraryTree::Node* LibraryTree::removeNode(Node* node, bool* removed) {
    if (removed) *removed = false;
    if (!node || node == localMedia_ || node->parent == localMedia_) return nullptr;
    Node* parent = node->parent;
    if ((parent && (parent == audio_ || parent == video_)) || node == recentFiles_) {
        if (node->folder.isAggregate()) return nullptr;
        clearFolder(node->folder);
        if (removed) *removed = true;
        return nullptr;
    }
    if (node == myFavorites_) {
        while (!node->children.empty()) deleteNode(node->children.back().get());
        clearFolder(node->folder);
        if (removed) *removed = true;
        return nullptr;
    }
    if (parent && (parent == myFavorites_ || parent == audioCd_)) {
        // The node to select next is the previous sibling, or the parent for the first child:
        // deleting the third playlist returns the second.
        Node* select = parent;
        for (std::size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].get() == node) {
                if (i > 0) select = parent->children[i - 1].get();
                break;
            }
        }
        for (MediaEntry* e : parent->folder.entries()) {
            if (e->IsFolderEntry() && e->title == node->name) {
                aboutToFree({e});
                parent->folder.take(e);
                break;
            }
        }
        deleteNode(node);
        if (removed) *removed = true;
        return select;
    }
    return nullptr;
}

LibraryTree::Node* LibraryTree::saveAsPlaylist(const std::string& name,
                                               const std::vector<const MediaEntry*>& entries) {
    if (!myFavorites_ || name.empty()) return nullptr;
    // Copies first: the list may be showing the playlist being replaced.
    std::vector<std::unique_ptr<MediaEntry>> copies;
    copies.reserve(entries.size());
    for (const MediaEntry* e : entries) copies.push_back(e->Copy());
    // With no existing playlist and no entries nothing is created; an existing one given no
    // entries is emptied and returned.
    Node* node = findChild(myFavorites_, name);
    if (node) clearFolder(node->folder);
    for (auto& c : copies) {
        // The playlist is created on the first copy, before the filter, so unplayable copies alone
        // still create it; filtered-out copies are freed on return.
        if (!node) {
            addFolderEntry(myFavorites_, name, false);
            node = insertChild(myFavorites_, name);
        }
        // CD tracks are kept too: they play from the disc in the drive.
        if (c->IsPlayable() || (c->flags & MediaEntry::kCdTrack)) {
            resetRunTimeFields(*c);
            node->folder.append(std::move(c));
        }
    }
    return node;
}

LibraryTree::Node* LibraryTree::addToPlaylist(const std::string& name,
                                              const std::vector<const MediaEntry*>& entries) {
    // Copies are appended after what the playlist already holds, without a duplicate check; a
    // playlist is created even when no entry passes the filter.
    if (!myFavorites_ || name.empty() || entries.empty()) return nullptr;
    std::vector<std::unique_ptr<MediaEntry>> copies;
    for (const MediaEntry* e : entries) {
        if (e->IsPlayable() || (e->flags & MediaEntry::kCdTrack)) copies.push_back(e->Copy());
    }
    Node* node = findChild(myFavorites_, name);
    if (!node) {
        addFolderEntry(myFavorites_, name, false);
        node = insertChild(myFavorites_, name);
    }
    for (auto& c : copies) {
        resetRunTimeFields(*c);
        node->folder.append(std::move(c));
    }
    return node;
}

LibraryTree::Node* LibraryTree::addImportedPlaylist(const std::string& name,
                                                    std::vector<std::unique_ptr<MediaEntry>> entries) {
    // Takes ownership of entries; those flagged unknown or missing after deriveWithFill are freed
    // with the vector, and the node is created only on the first kept entry.
    if (!audioCd_ || name.empty()) return nullptr;
    Node* node = findChild(audioCd_, name);
    for (auto& e : entries) {
        deriveWithFill(*e);
        if (e->flags & MediaEntry::kUnknownOrMissing) continue;
        if (!node) {
            addFolderEntry(audioCd_, name, false);
            node = insertChild(audioCd_, name);
        }
        resetRunTimeFields(*e);
        node->folder.append(std::move(e));
    }
    return node;
}

// Row 0 and rows past the table are refused; any row without the audio kind bit is filed under
// video. where gets the category node even when the file is refused as a duplicate, and the
// aggregates are not rebuilt here.
MediaEntry* LibraryTree::fileMediaFile(const std::string& path, int row, Node** where) {
    if (where) *where = nullptr;
    if (row <= 0 || row >= MediaCategoryTable::rowCount()) return nullptr;
    const MediaCategory& cat = MediaCategoryTable::row(row);
    Node* parent = (cat.kindFlags & KindBits(MediaKind::Audio)) ? audio_ : video_;
    if (!parent) return nullptr;
    Node* node = findChild(parent, cat.category);
    if (!node) {
        addFolderEntry(parent, cat.category, false);
        node = insertChild(parent, cat.category);
    }
    if (where) *where = node;
    return addEntryByFile(node->folder, path, cat.kindFlags, false);
}

void LibraryTree::fileSearchResults(const std::vector<SearchResult>& results) {
    // Same rules as fileMediaFile, with one index of file strings per folder
    // so that large searches do not compare every pair.
    std::unordered_map<Node*, std::unordered_set<std::string>> known;
    for (const SearchResult& r : results) {
        if (r.row <= 0 || r.row >= MediaCategoryTable::rowCount()) continue;
        const MediaCategory& cat = MediaCategoryTable::row(r.row);
        Node* parent = (cat.kindFlags & KindBits(MediaKind::Audio)) ? audio_ : video_;
        if (!parent) continue;
        Node* node = findChild(parent, cat.category);
        if (!node) {
            addFolderEntry(parent, cat.category, false);
            node = insertChild(parent, cat.category);
        }
        // The index of a folder is seeded from its entries once, on first use.
        auto [it, fresh] = known.try_emplace(node);
        if (fresh) {
            for (const MediaEntry* e : node->folder.entries()) {
                if (!e->IsFolderEntry()) it->second.insert(e->file);
            }
        }
        if (it->second.count(r.path)) continue;
        auto e = std::make_unique<MediaEntry>();
        e->file = r.path;
        e->flags = cat.kindFlags;
        e->Derive();
        // A refused zero-size file is not indexed, so a later result with the same path is tried
        // again.
        if ((e->flags & MediaEntry::kLocalFile) && e->sizeKB == 0) continue;
        fillMetadata(*e);
        // Indexing accepted paths skips duplicates inside the same results as well.
        it->second.insert(r.path);
        node->folder.append(std::move(e));
    }
    rebuildAggregates();
}

// Reads only with a reader set, for audio or video kinds that are local files and neither URLs nor
// unknown or missing. An entry with length 0 and a known bit rate is still read, but only the
// empty fields are filled.
void LibraryTree::fillMetadata(MediaEntry& e) const {
    if (!metadataReader_) return;
    if (!(e.flags & (KindBits(MediaKind::Audio) | KindBits(MediaKind::Video)))) return;
    if (!(e.flags & MediaEntry::kLocalFile) || (e.flags & (MediaEntry::kUrl | MediaEntry::kUnknownOrMissing)))
        return;
    // The file's own facts are read once: what the player learnt is kept, and
    // an entry with its length and bit rate known needs no second reading.
    if (e.length != 0 && e.bitrate != 0) return;
    MediaMetadata m;
    if (!metadataReader_->read(e.file, m)) return;
    if (e.length == 0) e.length = m.length;
    if (e.bitrate == 0) e.bitrate = m.bitrate;
    if (e.author.empty()) e.author = m.author;
    if (e.copyright.empty()) e.copyright = m.copyright;
    if (e.tagTitle.empty()) e.tagTitle = m.title;
    if (e.album.empty()) e.album = m.album;
}

LibraryTree::ViewState LibraryTree::collectViewState() const {
    ViewState state;
    forEachNode([&state](const Node* n) {
        if (!n->children.empty() && n->expanded) state.expanded.push_back(pathOf(n));
    });
    // With no selection or first visible node recorded, the first root stands in; with no roots
    // both become "|".
    const Node* first = roots_.empty() ? nullptr : roots_.front().get();
    state.selected = pathOf(selected_ ? selected_ : first);
    state.firstVisible = pathOf(firstVisible_ ? firstVisible_ : first);
    if (!first) state.selected = state.firstVisible = "|";
    return state;
}

// Nodes without children keep their expanded flag. selected_ and firstVisible_ change only on a
// path match without case, so an unmatched path leaves the previous pointer, null after clear.
void LibraryTree::restoreViewState(const ViewState& state) {
    forEachNode([this, &state](Node* n) {
        const std::string path = pathOf(n);
        if (!n->children.empty()) {
            n->expanded = std::any_of(state.expanded.begin(), state.expanded.end(),
                                      [&path](const std::string& p) { return equalsNoCase(p, path); });
        }
        if (equalsNoCase(path, state.selected)) selected_ = n;
        if (equalsNoCase(path, state.firstVisible)) firstVisible_ = n;
    });
}

}  // namespace myravia

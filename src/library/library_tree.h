#pragma once

#include "media/media_entry.h"
#include "library/media_folder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

class MetadataReader;
struct SearchResult;

// The media library: a tree of named nodes, each owning one MediaFolder.
// Children keep their insertion order and are found by name without regard
// to case. Window code shows it; this class never touches a window.
class LibraryTree {
public:
    // The list view that shows a node's folder.
    enum class View { None, LocalMedia, Audio, Video, Playlist, CdTrack };

    struct Node {
        Node(std::string nodeName, Node* parentNode, bool aggregate)
            : name(std::move(nodeName)), folder(aggregate), parent(parentNode) {}
        std::string name;
        MediaFolder folder;
        Node* parent;
        std::vector<std::unique_ptr<Node>> children;
        View view = View::None;
        int icon = 0;  // 0 folder, 1 CD drive
        bool expanded = false;
    };

    // Expanded, selected and first-visible folders, as paths.
    struct ViewState {
        std::vector<std::string> expanded;
        std::string selected;
        std::string firstVisible;
    };

    LibraryTree();
    ~LibraryTree();
    LibraryTree(const LibraryTree&) = delete;
    LibraryTree& operator=(const LibraryTree&) = delete;

    // Builds the tree of a new library, marks it not loaded and empty, and
    // applies the default view state.
    void buildDefaultTree();
    // Frees every node and forgets the roles.
    void clear();
    // Takes the nodes, roles, view and marks of other (loaded elsewhere),
    // leaving it empty; this tree keeps its own reader and hook.
    void takeContentsOf(LibraryTree& other);

    const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
    Node* findRoot(std::string_view name) const;
    static Node* findChild(const Node* node, std::string_view name);
    // Walks a path ("|Local Media|Audio|"), creating missing nodes; null when
    // the first component is not one of the four roots or the path is deeper
    // than kMaxDepth (a damaged store cannot build a tree too deep to walk).
    Node* resolvePath(std::string_view path);
    static constexpr std::size_t kMaxDepth = 32;
    // Same walk without creating anything.
    Node* findPath(std::string_view path) const;
    static std::string pathOf(const Node* node);
    static View viewForChildOf(const Node* parent);
    // Calls f(node) for every node in tree order (parents before children).
    template <class F>
    void forEachNode(F&& f) const {
        for (const auto& r : roots_) visit(r.get(), f);
    }

    Node* localMedia() const { return localMedia_; }
    Node* audio() const { return audio_; }
    Node* video() const { return video_; }
    Node* allAudio() const { return allAudio_; }
    Node* allVideo() const { return allVideo_; }
    Node* myFavorites() const { return myFavorites_; }
    Node* recentFiles() const { return recentFiles_; }
    Node* audioCd() const { return audioCd_; }

    // Folder entries and entries.
    MediaEntry* addFolderEntry(Node* node, const std::string& name, bool atHead);
    // Creates and derives an entry (kind flags first), fills its metadata, and
    // adds it unless the folder has that file string already or it is a local
    // file under 1024 bytes. Returns the new entry or null.
    MediaEntry* addEntryByFile(MediaFolder& folder, const std::string& file, std::uint32_t kindFlags,
                               bool atHead);
    MediaEntry* addCopy(MediaFolder& folder, const MediaEntry& entry, bool atHead);
    static MediaEntry* findEntry(const MediaFolder& folder, std::string_view name);
    // Unlinks and frees the entry, and drops it from the aggregate that lists it.
    // Given an aggregate, the entry goes from the folder that owns it.
    void removeEntry(MediaFolder& folder, MediaEntry* entry);
    // Frees every entry of a folder (aggregates are never cleared this way).
    void clearFolder(MediaFolder& folder);
    void rebuildAggregates();

    // Adds a played entry to Recent Files; true when the list changed.
    bool addToRecentFiles(const MediaEntry& entry);
    static constexpr std::size_t kRecentFilesMax = 21;

    // Node commands of the tree window.
    Node* newFolder(Node* parent, const std::string& name);
    void renameNode(Node* node, const std::string& newName);
    // Remove on a node; returns the node to select afterwards when the node
    // itself was deleted, else null. False in removed when nothing was done.
    Node* removeNode(Node* node, bool* removed = nullptr);
    // Deletes the sub-folder named name of parent with its folder entry (a
    // folder entry deleted from a list). The nodes the library is built on
    // (roots, Audio, Video and the aggregates) are kept: false.
    bool deleteChild(Node* parent, const std::string& name);
    // Whether Remove may act on the node (the tree menu's enabled state).
    bool canRemove(const Node* node) const;

    // Playlists.
    Node* saveAsPlaylist(const std::string& name, const std::vector<const MediaEntry*>& entries);
    Node* addToPlaylist(const std::string& name, const std::vector<const MediaEntry*>& entries);
    // Adds imported entries (derived here) to the child of Audio CD named
    // name, skipping unknown ones; returns that node (null when nothing was
    // created and none existed).
    Node* addImportedPlaylist(const std::string& name, std::vector<std::unique_ptr<MediaEntry>> entries);

    // Files search results under Audio and Video category folders.
    void fileSearchResults(const std::vector<SearchResult>& results);
    // Files one file the way the search does; the node it went to in node.
    MediaEntry* fileMediaFile(const std::string& path, int row, Node** node = nullptr);

    // Called with the entries an operation is about to free, so that queues,
    // lists and the player let go of them first.
    using FreeHook = std::function<void(const std::vector<const MediaEntry*>&)>;
    void setFreeHook(FreeHook hook) { freeHook_ = std::move(hook); }

    // Metadata fill.
    void setMetadataReader(MetadataReader* reader) { metadataReader_ = reader; }
    MetadataReader* metadataReader() const { return metadataReader_; }
    void fillMetadata(MediaEntry& entry) const;
    void deriveWithFill(MediaEntry& entry) const {
        entry.Derive();
        fillMetadata(entry);
    }

    // View state.
    ViewState collectViewState() const;
    void restoreViewState(const ViewState& state);
    Node* selected() const { return selected_; }
    void setSelected(Node* node) { selected_ = node; }
    Node* firstVisible() const { return firstVisible_; }
    void setFirstVisible(Node* node) { firstVisible_ = node; }

    // Marks kept by the loader.
    bool isLoaded() const { return loaded_; }
    void setLoaded(bool loaded) { loaded_ = loaded; }
    bool isEmpty() const { return empty_; }
    void setEmpty(bool empty) { empty_ = empty; }

private:
    template <class F>
    static void visit(Node* node, F& f) {
        f(node);
        for (const auto& c : node->children) visit(c.get(), f);
    }
    Node* insertChild(Node* parent, const std::string& name);
    void deleteNode(Node* node);
    void forgetNode(const Node* node);
    void dropFromAggregates(const std::vector<const MediaEntry*>& entries);
    // Tells the hook and the aggregates about entries about to be freed.
    void aboutToFree(const std::vector<const MediaEntry*>& entries);

    std::vector<std::unique_ptr<Node>> roots_;
    Node* localMedia_ = nullptr;
    Node* audio_ = nullptr;
    Node* video_ = nullptr;
    Node* allAudio_ = nullptr;
    Node* allVideo_ = nullptr;
    Node* myFavorites_ = nullptr;
    Node* recentFiles_ = nullptr;
    Node* audioCd_ = nullptr;
    Node* selected_ = nullptr;
    Node* firstVisible_ = nullptr;
    MetadataReader* metadataReader_ = nullptr;
    FreeHook freeHook_;
    bool loaded_ = false;
    bool empty_ = true;
};

}  // namespace myravia

/*
 * Loads and saves the library tree as one archive: a version mark, then records of a node path
 * followed by entries, then an end mark and the tree's view state. load reads the whole file into
 * memory and hands the bytes to loadBytes. loadBytes resolves each path in the tree, drops records
 * it cannot place and stops at the first cut-off record. Every outcome except AlreadyLoaded,
 * AccessDenied and ReadFailed marks the tree loaded. save writes version 5 and refuses an unloaded
 * tree, so after an access or read failure the file on disk is left alone. message() maps statuses
 * to user texts.
 */
#include "library_store.h"

#include "base/file_replacer.h"
#include "library/archive_reader.h"
#include "library/archive_writer.h"
#include "library/library_ids.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace myravia {

namespace ids = library_ids;

namespace {

constexpr const char* kEndMark = "||";

// Reads one folder body into folder; false at the end of the data.
bool readFolderBody(LibraryTree& tree, ArchiveReader& in, MediaFolder& folder, int version) {
    std::int32_t count = 0;
    if (!in.readInt32(count)) return false;
    for (std::int32_t i = 0; i < count; ++i) {
        auto e = std::make_unique<MediaEntry>();
        // Fields come in a fixed order: only version 3 and later carry loop, 4 and later title,
        // and 5 and later tag title and album, so older records leave those at their defaults.
        bool ok = in.readString(e->file) && in.readInt32(e->length) && in.readInt32(e->bitrate) &&
                  in.readInt32(e->playCount) && in.readString(e->author) && in.readString(e->copyright);
        if (ok && version >= 3) ok = in.readInt32(e->loop);
        if (ok && version >= 4) ok = in.readString(e->title);
        if (ok && version >= 5) ok = in.readString(e->tagTitle) && in.readString(e->album);
        if (!ok) return false;  // the entry was cut off by the end of the data
        // After deriveWithFill, a local file without a positive sizeKB is skipped; its bytes were
        // already consumed, so later entries stay aligned.
        tree.deriveWithFill(*e);
        if ((e->flags & MediaEntry::kLocalFile) && e->sizeKB <= 0) continue;
        folder.append(std::move(e));
    }
    return true;
}

bool readFileList(LibraryTree& tree, ArchiveReader& in, MediaFolder& folder, bool& any) {
    std::vector<std::string> files;
    const bool ok = in.readStringList(files);
    // any is true when the list named files, even if every one was then skipped.
    any = !files.empty();
    for (const auto& f : files) {
        auto e = std::make_unique<MediaEntry>();
        e->file = f;
        tree.deriveWithFill(*e);
        if ((e->flags & MediaEntry::kLocalFile) && e->sizeKB <= 0) continue;
        folder.append(std::move(e));
    }
    return ok;
}

void readViewState(LibraryTree& tree, ArchiveReader& in) {
    LibraryTree::ViewState state;
    const LibraryTree::ViewState before = tree.collectViewState();
    // What was read stays; the parts the data does not reach keep their value.
    if (!in.readStringList(state.expanded)) {
        // If the failed read still left names in the list they are used; only an empty list falls
        // back to the current expansion.
        if (state.expanded.empty()) state.expanded = before.expanded;
        state.selected = before.selected;
        state.firstVisible = before.firstVisible;
    } else if (!in.readString(state.selected)) {
        state.selected = before.selected;
        state.firstVisible = before.firstVisible;
    } else if (!in.readString(state.firstVisible)) {
        state.firstVisible = before.firstVisible;
    }
    tree.restoreViewState(state);
}

void finishLoad(LibraryTree& tree) {
    // Aggregates are filled again from the loaded folders, since their stored records are never
    // read into them.
    tree.rebuildAggregates();
    tree.setLoaded(true);
}

LibraryStore::SaveStatus statusFor(int err) {
    // Disk-full and quota errors share one status, and three permission errors share another; any
    // other error is a plain failure.
    if (err == ENOSPC || err == EDQUOT) return LibraryStore::SaveStatus::DiskFull;
    if (err == EACCES || err == EPERM || err == EROFS) return LibraryStore::SaveStatus::AccessDenied;
    return LibraryStore::SaveStatus::Failed;
}

void writeNode(ArchiveWriter& out, const LibraryTree::Node* node) {
    out.writeString(LibraryTree::pathOf(node));
    // An aggregate is stored as its path with a count of 0, because its contents are rebuilt on
    // load.
    if (node->folder.isAggregate()) {
        out.writeInt32(0);
        return;
    }
    // The count covers file entries only, matching the loop that skips folder entries; if they
    // disagreed, every later record would be misread.
    out.writeInt32(static_cast<std::int32_t>(node->folder.fileEntryCount()));
    for (const MediaEntry* e : node->folder.entries()) {
        if (e->IsFolderEntry()) continue;
        out.writeString(e->file);
        out.writeInt32(e->length);
        out.writeInt32(e->bitrate);
        out.writeInt32(e->playCount);
        out.writeString(e->author);
        out.writeString(e->copyright);
        out.writeInt32(e->loop);
        out.writeString(e->title);
        out.writeString(e->tagTitle);
        out.writeString(e->album);
    }
}

// Children before their parent; a parent only when it holds something playable.
void writeSiblings(ArchiveWriter& out, const std::vector<std::unique_ptr<LibraryTree::Node>>& nodes) {
    for (const auto& n : nodes) {
        if (!n->children.empty()) {
            writeSiblings(out, n->children);
            if (n->folder.hasPlayableEntry()) writeNode(out, n.get());
        } else {
            // A leaf node is written even when it holds nothing.
            writeNode(out, n.get());
        }
    }
}

}  // namespace

LibraryStore::LoadStatus LibraryStore::openFailed(LibraryTree& tree, int errorNumber) {
    // Access errors return before finishLoad, so the tree stays unloaded and save will not
    // overwrite the file. A missing or unopenable file leaves the tree loaded as it stands.
    if (errorNumber == EACCES || errorNumber == EPERM) return LoadStatus::AccessDenied;
    finishLoad(tree);
    return errorNumber == ENOENT ? LoadStatus::NotFound : LoadStatus::OpenFailed;
}

LibraryStore::LoadStatus LibraryStore::load(LibraryTree& tree, const std::string& path,
                                            const Progress& progress) {
    if (tree.isLoaded()) return LoadStatus::AlreadyLoaded;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return openFailed(tree, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // For a folder fstat succeeded, so EISDIR is passed instead of errno, and openFailed
        // reports it as OpenFailed.
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        return openFailed(tree, err);
    }
    std::vector<unsigned char> data;
    // The stat size only presizes the buffer; reading goes on until read returns 0.
    data.reserve(static_cast<std::size_t>(st.st_size));
    unsigned char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            // A read interrupted by a signal is simply retried.
            if (errno == EINTR) continue;
            // Unlike a store cut short, the rest is still on disk: loading
            // the part read and saving it on exit would lose it.
            ::close(fd);
            return LoadStatus::ReadFailed;
        }
        if (n == 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    ::close(fd);
    return loadBytes(tree, data.data(), data.size(), progress);
}

LibraryStore::LoadStatus LibraryStore::loadBytes(LibraryTree& tree, const unsigned char* data,
                                                 std::size_t size, const Progress& progress) {
    ArchiveReader in(data, size);
    int version = -1;
    std::uint8_t first = 0;
    // A first byte of 0x17 means version 0 and belongs to the data, so the reader goes back to
    // offset 0. '@' plus one digit gives versions 0 to 9, e.g. "@5" is 5. Anything else, empty
    // data included, is UnknownVersion with the tree marked loaded.
    if (in.readByte(first)) {
        if (first == 0x17) {
            version = 0;
            in.seek(0);
        } else if (first == '@') {
            std::uint8_t digit = 0;
            if (in.readByte(digit) && digit >= '0' && digit <= '9') version = digit - '0';
        }
    }
    if (version < 0) {
        finishLoad(tree);
        return LoadStatus::UnknownVersion;
    }
    if (progress) progress(in.position(), size);

    // Records with no place in the tree are read into this throwaway folder, which keeps the
    // reader aligned, and it is cleared after each record.
    MediaFolder discarded;
    for (;;) {
        std::string path;
        if (!in.readString(path)) break;
        if (path == kEndMark) {
            readViewState(tree, in);
            if (progress) progress(in.position(), size);
            break;
        }
        LibraryTree::Node* node = tree.resolvePath(path);
        // Records outside the four roots are read and dropped; so is anything
        // stored in an aggregate, which is rebuilt after the load.
        if (node && node->folder.isAggregate()) node = nullptr;
        MediaFolder& folder = node ? node->folder : discarded;
        bool ok = false;
        // Version 0 records are bare file lists, and any named file in a placed record clears the
        // empty flag. Later versions clear it only when entries survived the size check.
        if (version == 0) {
            bool any = false;
            ok = readFileList(tree, in, folder, any);
            if (any && node) tree.setEmpty(false);
        } else {
            ok = readFolderBody(tree, in, folder, version);
            if (node && folder.fileEntryCount() > 0) tree.setEmpty(false);
        }
        discarded.clear();
        if (progress) progress(in.position(), size);
        // A cut-off record ends the loop, but everything read so far is kept and the status is
        // still Loaded.
        if (!ok) break;
    }
    finishLoad(tree);
    return LoadStatus::Loaded;
}

std::string LibraryStore::serialize(const LibraryTree& tree) {
    ArchiveWriter out;
    // Written raw, so the first two bytes are exactly the '@' and '5' that loadBytes checks.
    out.writeRaw("@5");
    writeSiblings(out, tree.roots());
    // The view state follows in the order readViewState reads it: the expanded list, then the
    // selected node, then the first visible one.
    out.writeString(kEndMark);
    const LibraryTree::ViewState state = tree.collectViewState();
    out.writeStringList(state.expanded);
    out.writeString(state.selected);
    out.writeString(state.firstVisible);
    return out.take();
}

LibraryStore::SaveStatus LibraryStore::save(const LibraryTree& tree, const std::string& path) {
    if (!tree.isLoaded()) return SaveStatus::NotLoaded;
    // A nonzero error number from the replacement is mapped by statusFor; a newly made file gets
    // private permissions.
    const int err = FileReplacer::replace(path, serialize(tree), FileReplacer::NewFileMode::Private);
    if (err != 0) return statusFor(err);
    return SaveStatus::Saved;
}

const char* LibraryStore::message(LoadStatus status) {
    // Only the two load failures that leave the tree unloaded have a message; every other status
    // returns null.
    return status == LoadStatus::AccessDenied || status == LoadStatus::ReadFailed ? ids::kMsgCantLoad
                                                                                  : nullptr;
}

const char* LibraryStore::message(SaveStatus status) {
    switch (status) {
    case SaveStatus::DiskFull: return ids::kMsgDiskFull;
    case SaveStatus::AccessDenied: return ids::kMsgCantStore;
    // Every other status, such as Failed or NotLoaded, gets null.
    default: return nullptr;
    }
}

}  // namespace myravia

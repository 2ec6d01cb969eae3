#pragma once

#include "media/media_entry.h"
#include "media/playback.h"

#include <cstdint>
#include <string>
#include <vector>

namespace myravia {

class MediaFolder;

// The play queue of one library list: hands entries to the player and follows
// the player's notices (end, stop, failure, next, previous) to decide what
// plays next, how often a looped entry repeats, and how often "Play All"
// runs the whole list. The list window drives it and carries out its requests
// through the Link.
class PlayQueue {
public:
    // Folder lists (Local Media, Audio, Video) and playlist-style lists
    // (My Favorites playlists, Recent Files, CD tracks) differ in play entry
    // and in how next and previous move.
    enum class Style { Folder, Playlist };

    struct Options {
        int playlistCount = 1;  // "PlaylistCount": 0 plays continuously
        int stayOnEnd = 1;      // "StayOnEnd"
        int stayOnStop = 0;     // "StayOnStop"
    };

    class Link {
    public:
        virtual ~Link() = default;
        // Play one entry or a selection, play as part of "Play All", or
        // the list has ended (entry null).
        virtual void sendPlay(PlayMode mode, MediaEntry* entry) = 0;
        virtual void redrawList() = 0;
        // Ask the main frame to show the library pane again.
        virtual void showLibraryAgain() = 0;
        // The folder of the node selected in the tree.
        virtual MediaFolder* selectedFolder() const = 0;
        virtual Options options() const = 0;
        // Before a play command starts: the main window's rectangle is kept.
        virtual void recordMainWindowRect() {}
    };

    enum class PlayResult { Started, Nothing, AskRemove };

    PlayQueue(Style style, Link& link) : style_(style), link_(link) {}

    // list is the list's entries in display order.
    PlayResult playEntry(const std::vector<MediaEntry*>& list, int index);
    PlayResult playSelection(const std::vector<MediaEntry*>& list, std::vector<int> selected);
    PlayResult playAll(const std::vector<MediaEntry*>& list);
    // A file was opened outside the library.
    void clear();
    // The player's notice about an entry it was given.
    void notice(PlaybackNotice notice, MediaEntry* entry);
    // The entry is being freed: it leaves the queue.
    void forget(const MediaEntry* entry);

    const std::vector<MediaEntry*>& queue() const { return queue_; }
    int position() const { return position_; }
    // The run in progress: OneEntry, PlayAll, or Direct when none runs.
    PlayMode mode() const { return mode_; }
    int repeat() const { return repeat_; }

    // The question asked when a folder list's entry cannot be played.
    static std::string notFoundQuestion(const MediaEntry& entry);

private:
    void clearMarks(const std::vector<MediaEntry*>& list);
    void prepare(std::vector<MediaEntry*> entries, int position, PlayMode mode);
    void moveTo(int position, PlayMode mode);
    void finish(PlaybackEvent event);

    Style style_;
    Link& link_;
    std::vector<MediaEntry*> queue_;
    int position_ = -1;
    PlayMode mode_ = PlayMode::Direct;
    int repeat_ = 0;
};

}  // namespace myravia

/*
 * Runs one list's playback: the play commands build a queue of entry pointers and send its first
 * entry through the Link, and notice() reacts to each player event by replaying, stepping,
 * restarting or ending the queue. queue_, position_, mode_ and repeat_ hold the run between calls,
 * and each entry's playing, loopCounter, playCount and queuedFrom fields are updated along the
 * way. A run must be started by playEntry, playSelection or playAll before notice() can step it;
 * clear() and finish() drop it.
 */
#include "play_queue.h"

#include "library/library_ids.h"
#include "library/media_folder.h"

#include <algorithm>
#include <climits>

namespace myravia {

namespace ids = library_ids;

std::string PlayQueue::notFoundQuestion(const MediaEntry& entry) {
    return "The file " + entry.title + " was not found. Would you like to remove it from the list?";
}

void PlayQueue::clearMarks(const std::vector<MediaEntry*>& list) {
    // Clears marks on both the old queue and the shown list, since either may hold the entry still
    // marked as playing.
    for (MediaEntry* e : queue_) e->playing = 0;
    for (MediaEntry* e : list) e->playing = 0;
}

void PlayQueue::prepare(std::vector<MediaEntry*> entries, int position, PlayMode mode) {
    // The Link records the window rectangle before anything is queued or sent.
    link_.recordMainWindowRect();
    MediaFolder* from = link_.selectedFolder();
    for (MediaEntry* e : entries) {
        e->queuedFrom = from;
        // Each queued entry starts its loop count afresh and remembers the folder it was queued
        // from, which notice() compares against the selected folder before redrawing.
        e->loopCounter = static_cast<std::int16_t>(e->LoopCount());
    }
    queue_ = std::move(entries);
    position_ = position;
    mode_ = mode;
}

void PlayQueue::moveTo(int position, PlayMode mode) {
    // Callers pass a position inside the queue; the old position is range-checked because it may
    // be -1.
    if (position_ >= 0 && position_ < static_cast<int>(queue_.size())) queue_[position_]->playing = 0;
    position_ = position;
    MediaEntry* next = queue_[position_];
    next->playing = 1;
    link_.redrawList();
    link_.sendPlay(mode, next);
}

PlayQueue::PlayResult PlayQueue::playEntry(const std::vector<MediaEntry*>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return PlayResult::Nothing;
    clearMarks(list);
    MediaEntry* entry = list[index];
    if (style_ == Style::Playlist) {
        prepare(list, index, PlayMode::OneEntry);
    } else {
        // A folder list queues only the chosen entry and refuses an unplayable one, leaving the
        // caller to ask about removing it; a playlist queues the whole list so next and previous
        // can step through it.
        if (!entry->IsPlayable()) return PlayResult::AskRemove;
        prepare({entry}, 0, PlayMode::OneEntry);
    }
    entry->playing = 1;
    link_.sendPlay(PlayMode::OneEntry, entry);
    return PlayResult::Started;
}

PlayQueue::PlayResult PlayQueue::playSelection(const std::vector<MediaEntry*>& list,
                                               std::vector<int> selected) {
    clearMarks(list);
    queue_.clear();
    position_ = -1;
    // Out-of-range indices are dropped, then sorted and deduplicated: {5, 2, 2, 9} on a six-entry
    // list becomes {2, 5}.
    selected.erase(std::remove_if(selected.begin(), selected.end(),
                                  [&list](int i) { return i < 0 || i >= static_cast<int>(list.size()); }),
                   selected.end());
    std::sort(selected.begin(), selected.end());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    if (selected.empty()) return PlayResult::Nothing;
    // A single row goes through playEntry, so it gets that method's style rules.
    if (selected.size() == 1) return playEntry(list, selected.front());
    std::vector<MediaEntry*> entries;
    for (int i : selected) entries.push_back(list[i]);
    prepare(std::move(entries), 0, PlayMode::OneEntry);
    queue_.front()->playing = 1;
    link_.sendPlay(PlayMode::OneEntry, queue_.front());
    return PlayResult::Started;
}

PlayQueue::PlayResult PlayQueue::playAll(const std::vector<MediaEntry*>& list) {
    clearMarks(list);
    queue_.clear();
    position_ = -1;
    if (list.empty()) return PlayResult::Nothing;
    std::vector<MediaEntry*> entries;
    for (MediaEntry* e : list) {
        // CD tracks play from the disc in the drive.
        const bool cdTrack = (e->flags & MediaEntry::kCdTrack) != 0;
        // Entries flagged unknown-or-missing are left out even when playable; CD tracks are taken
        // without the playable test.
        if ((e->IsPlayable() || cdTrack) && !(e->flags & MediaEntry::kUnknownOrMissing)) entries.push_back(e);
    }
    if (entries.empty()) return PlayResult::Nothing;
    prepare(std::move(entries), 0, PlayMode::PlayAll);
    const int count = link_.options().playlistCount;
    // A count of 0 becomes INT_MAX passes; otherwise the count is the number of passes over the
    // list.
    repeat_ = count == 0 ? INT_MAX : count;
    queue_.front()->playing = 1;
    link_.sendPlay(PlayMode::PlayAll, queue_.front());
    return PlayResult::Started;
}

void PlayQueue::clear() {
    queue_.clear();
    position_ = -1;
    mode_ = PlayMode::Direct;
}

void PlayQueue::forget(const MediaEntry* entry) {
    // Walking backwards lets erase() run without skipping entries when the same pointer is queued
    // more than once.
    for (int i = static_cast<int>(queue_.size()) - 1; i >= 0; --i) {
        if (queue_[i] != entry) continue;
        queue_.erase(queue_.begin() + i);
        // The entry after the one removed moves into its place; keep the
        // position on the entry that plays (or just before the next one).
        if (i <= position_) --position_;
    }
}

void PlayQueue::finish(PlaybackEvent event) {
    const Options opt = link_.options();
    queue_.clear();
    position_ = -1;
    mode_ = PlayMode::Direct;
    // A Failed event never shows the library again; end and user stop each follow their own
    // option.
    if ((event == PlaybackEvent::EndOfMedia && opt.stayOnEnd != 0) ||
        (event == PlaybackEvent::StoppedByUser && opt.stayOnStop != 0))
        link_.showLibraryAgain();
}

void PlayQueue::notice(PlaybackNotice notice, MediaEntry* entry) {
    const PlayMode mode = notice.mode;
    const PlaybackEvent event = notice.event;
    // Notices for direct plays or for the list-ended signal are not this queue's to act on.
    if (mode == PlayMode::Direct || mode == PlayMode::ListEnded) return;
    if (mode == PlayMode::PlayAll && event == PlaybackEvent::StoppedByUser) {
        finish(event);
        return;
    }
    const int size = static_cast<int>(queue_.size());
    int next = -1;
    if (event != PlaybackEvent::Failed && entry) {
        bool loopStep = true;
        if (event == PlaybackEvent::EndOfMedia) {
            // Only a completed play counts, and the list is redrawn only when the entry's source
            // folder is the one shown.
            entry->playCount += 1;
            if (entry->queuedFrom && entry->queuedFrom == link_.selectedFolder()) link_.redrawList();
        } else if (style_ == Style::Playlist) {
            // In a playlist, Next and Previous move by one without touching loop counts; Previous
            // at the first entry replays it, Next past the last ends the run.
            loopStep = false;
            if (event == PlaybackEvent::Next) {
                next = position_ + 1 < size ? position_ + 1 : -1;
            } else if (event == PlaybackEvent::Previous) {
                next = size > 0 ? std::max(position_ - 1, 0) : -1;
            }
        }
        // Taken at end of media, and in a folder list for Next, Previous and other non-failure
        // events. With LoopCount() 2 the counter goes 2 to 1 and replays, then 1 to 0, resets to 2
        // and advances.
        if (loopStep) {
            entry->loopCounter = static_cast<std::int16_t>(entry->loopCounter - 1);
            if (entry->loopCounter > 0 && position_ >= 0 && position_ < size) {
                next = position_;
            } else {
                entry->loopCounter = static_cast<std::int16_t>(entry->LoopCount());
                next = position_ + 1 < size ? position_ + 1 : -1;
            }
        }
        if (next >= 0) {
            if (entry) entry->playing = 0;
            // moveTo is given the run's mode, with OneEntry in place of Direct.
            moveTo(next, mode_ == PlayMode::Direct ? PlayMode::OneEntry : mode_);
            return;
        }
    }
    // A failure, a null entry or running past the end arrives here.
    if (mode == PlayMode::PlayAll) link_.sendPlay(PlayMode::ListEnded, nullptr);
    const int before = repeat_;
    if (repeat_ > INT_MIN) --repeat_;
    // repeat_ counts the passes left including the one just ended: playlistCount 3 restarts after
    // passes with 3 and 2, and finishes after the pass with 1.
    if (mode == PlayMode::PlayAll && before >= 2 && !queue_.empty()) {
        mode_ = PlayMode::PlayAll;
        moveTo(0, PlayMode::PlayAll);
        return;
    }
    finish(event);
}

}  // namespace myravia

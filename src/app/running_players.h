#pragma once

#include <string>

namespace myravia {

// Which of this user's players have a main window open now, told by a folder
// of lock files: each player holds an flock on its own file (named by its
// process id) while its window is open. A player that was killed leaves its
// file behind but not the lock, so the count needs neither a window system
// nor a tidy end of every player.
class RunningPlayers {
public:
    // folder: where the files live (for example "<runtime folder>/myravia-players"),
    // empty for none; name: this player's file, its process id unless given.
    explicit RunningPlayers(std::string folder, std::string name = {});
    ~RunningPlayers();
    RunningPlayers(const RunningPlayers&) = delete;
    RunningPlayers& operator=(const RunningPlayers&) = delete;

    // Takes this player's file and holds its lock, making the folder (for the
    // owner only) when missing. False when the folder cannot be made, is not
    // the user's own, is open to others or cannot be written; counting works
    // all the same.
    bool Join();
    // Lets go of the lock and removes the file.
    void Leave();
    bool Joined() const { return fd_ >= 0; }

    // Players other than this one that hold their lock now. Files of players
    // that are gone are removed on the way.
    int CountOthers() const;

    const std::string& Folder() const { return folder_; }
    const std::string& Name() const { return name_; }

private:
    bool FolderIsOurs() const;

    std::string folder_;
    std::string name_;
    int fd_ = -1;
};

}  // namespace myravia

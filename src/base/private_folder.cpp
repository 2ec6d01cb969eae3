/*
 * Decides whether a path names a folder that only the given user can use, and creates one with
 * mode 0700 when it is missing. make creates the folder, then runs the same check as check itself.
 * describe turns each state into message text.
 */
#include "private_folder.h"

#include <cerrno>

#include <sys/stat.h>

namespace myravia {

// The tests run in this order, so a link is reported as Link before its target's type or mode is
// looked at. Any lstat failure, not only a missing name, gives Missing.
PrivateFolder::State PrivateFolder::check(const std::string& path, uid_t owner) {
    if (path.empty() || path.front() != '/') return State::NotAbsolute;
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return State::Missing;
    if (S_ISLNK(st.st_mode)) return State::Link;
    if (!S_ISDIR(st.st_mode)) return State::NotAFolder;
    if (st.st_uid != owner) return State::OtherOwner;
    if ((st.st_mode & 077) != 0) return State::OpenToOthers;
    if ((st.st_mode & 0700) != 0700) return State::ShutToOwner;
    return State::Private;
}

PrivateFolder::State PrivateFolder::make(const std::string& path, uid_t owner) {
    if (path.empty() || path.front() != '/') return State::NotAbsolute;
    // An existing name is never made over; what is there is checked as found.
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return State::Missing;
    return check(path, owner);
}

// The text after the switch covers values outside the named states.
const char* PrivateFolder::describe(State state) {
    switch (state) {
    case State::Private: return "private";
    case State::Missing: return "missing and cannot be made";
    case State::NotAbsolute: return "not an absolute path";
    case State::Link: return "a symbolic link";
    case State::NotAFolder: return "not a folder";
    case State::OtherOwner: return "owned by another user";
    case State::OpenToOthers: return "open to other users";
    case State::ShutToOwner: return "not fully usable by its owner";
    }
    return "unusable";
}

}  // namespace myravia

#pragma once

#include <string>

#include <sys/types.h>

namespace myravia {

// A folder only its owner can reach. The player's socket and lock files go
// into one, where no other user can put a name first or look in.
class PrivateFolder {
public:
    enum class State {
        Private,  // a folder of the owner's, mode 0700
        Missing,
        NotAbsolute,
        Link,  // a link, whatever it points at
        NotAFolder,
        OtherOwner,
        OpenToOthers,  // its group or others have some access
        ShutToOwner,   // nobody else gets in, but the owner cannot use it fully either
    };

    // What is at path now, for the user owner; links are not followed.
    static State check(const std::string& path, uid_t owner);
    // Makes the folder (not its parents) with mode 0700 when missing, then
    // checks what is there: someone may have put something else in its place.
    static State make(const std::string& path, uid_t owner);
    // Why a folder is not used, for a message.
    static const char* describe(State state);
};

}  // namespace myravia

#pragma once

#include <string>
#include <string_view>

namespace myravia {

// Replaces a file's bytes all at once: they go to a temporary file beside it,
// reach the disk, and the temporary file is renamed over the old one, so a
// crash at any moment leaves the old file or the new one, whole.
class FileReplacer {
public:
    // Who may read a file that does not exist yet (less the umask, as for any
    // new file). A file that exists keeps its own mode and, where the process
    // may give it, its owner.
    enum class NewFileMode : unsigned {
        Private = 0600,  // the user's own stores
        Public = 0644,   // files the desktop and other users read
    };

    // 0 when replaced; else the errno of the step that failed, and the file
    // is as it was.
    static int replace(const std::string& path, std::string_view bytes, NewFileMode newFileMode);
    // The temporary file this process writes for path. Each process has its
    // own: two players closing at once must not write into one file, which
    // the first rename would make the store while the other still writes.
    static std::string temporaryPath(const std::string& path);
};

}  // namespace myravia

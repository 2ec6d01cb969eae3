#pragma once

#include <string>
#include <string_view>

namespace myravia {

// Replaces a file's bytes all at once: they go to a temporary file beside it,
// reach the disk, and the temporary file is renamed over the old one, so a
// crash at any moment leaves the old file or the new one, whole.
class FileReplacer {
public:
    // 0 when replaced; else the errno of the step that failed, and the file
    // is as it was.
    static int replace(const std::string& path, std::string_view bytes);
    // The temporary file this process writes for path. Each process has its
    // own: two players closing at once must not write into one file, which
    // the first rename would make the store while the other still writes.
    static std::string temporaryPath(const std::string& path);
};

}  // namespace myravia

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// The media file types the player may own, in their fixed order: what the
// associations offer and what the browser window treats as links to media.
class FileTypeTable {
public:
    struct FileType {
        std::string_view description;
        std::string_view extensions;  // separated by blanks, each with its dot
    };

    static std::span<const FileType> types();
    // One type's extension list split at blanks.
    static std::vector<std::string> extensions(const FileType& type);
};

}  // namespace myravia

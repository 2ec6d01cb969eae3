#pragma once

#include <functional>
#include <string>

namespace myravia {

// "Save As" of a clip that is a local file: the user picks a name, the file
// is copied there byte for byte.
class LocalCopy {
public:
    // (filter, default extension) -> chosen name, empty on Cancel.
    using SaveDialog = std::function<std::string(const std::string&, const std::string&)>;

    // 1 when the copy was written; 0 on Cancel, without a file or on failure.
    static int Save(const std::string& localFile, const SaveDialog& dialog);
};

}  // namespace myravia

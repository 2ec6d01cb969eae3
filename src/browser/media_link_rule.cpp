#include "browser/media_link_rule.h"

#include "media/file_type_table.h"

namespace myravia {

bool MediaLinkRule::IsMediaLink(std::string_view address) {
    // Matched as written, letter case included, like the page's own link text.
    for (const FileTypeTable::FileType& type : FileTypeTable::types()) {
        for (const std::string& ext : FileTypeTable::Extensions(type)) {
            if (address.find(ext) != std::string_view::npos) return true;
        }
    }
    return false;
}

}  // namespace myravia

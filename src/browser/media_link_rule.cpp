#include "browser/media_link_rule.h"

#include "media/file_type_table.h"

#include <cctype>

namespace myravia {

bool MediaLinkRule::IsMediaLink(std::string_view address) {
    // The host is no file name: "www.example.com.au" is a page.
    if (const std::size_t scheme = address.find("://"); scheme != std::string_view::npos) {
        const std::size_t path = address.find('/', scheme + 3);
        address = path == std::string_view::npos ? std::string_view() : address.substr(path);
    }
    // Matched as written, letter case included, like the page's own link text,
    // and only as a whole extension (".ra" is not the start of ".rar").
    for (const FileTypeTable::FileType& type : FileTypeTable::types()) {
        for (const std::string& ext : FileTypeTable::extensions(type)) {
            for (std::size_t at = address.find(ext); at != std::string_view::npos;
                 at = address.find(ext, at + 1)) {
                const std::size_t end = at + ext.size();
                if (end == address.size() || !std::isalnum(static_cast<unsigned char>(address[end])))
                    return true;
            }
        }
    }
    return false;
}

}  // namespace myravia

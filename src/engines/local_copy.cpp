/*
 * Saves a local clip under a name the user picks: the source's extension goes into a two-entry
 * filter, and the injected dialog returns the target name. The extension is appended when that
 * name lacks one. A target that is the source itself is refused, and copy_file then writes over
 * any existing file.
 */
#include "local_copy.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace myravia {

int LocalCopy::Save(const std::string& localFile, const SaveDialog& dialog) {
    if (localFile.empty() || !dialog) return 0;
    // A dot counts only after the last '/' or '\', so "/m/song.mp3" gives ".mp3", with the dot,
    // while "/a.b/clip" gives no extension.
    const std::size_t dot = localFile.rfind('.');
    const std::size_t slash = localFile.find_last_of("/\\");
    std::string ext;
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ext = localFile.substr(dot);
    // An extension is a short word; anything else would garble the filter.
    if (ext.size() > 16 || ext.find_first_of("|*;()") != std::string::npos) ext.clear();
    char filter[160];
    // For ".mp3" the filter reads "Media File (*.mp3)|*.mp3|All Files (*.*)|*.*||". The
    // 16-character cap keeps it within the buffer.
    std::snprintf(filter, sizeof filter, "Media File (*%s)|*%s|All Files (*.*)|*.*||", ext.c_str(),
                  ext.c_str());
    std::string chosen = dialog(filter, ext);
    if (chosen.empty()) return 0;
    const std::size_t cslash = chosen.find_last_of("/\\");
    const std::size_t cdot = chosen.rfind('.');
    // "/tmp/copy" becomes "/tmp/copy.mp3". With no source extension, the name is left as chosen.
    if (cdot == std::string::npos || (cslash != std::string::npos && cdot < cslash)) chosen += ext;
    std::error_code ec;
    // Copying a file onto itself would truncate it.
    if (std::filesystem::equivalent(localFile, chosen, ec)) return 0;
    // ec is cleared so only the copy's own failure decides the result.
    ec.clear();
    std::filesystem::copy_file(localFile, chosen, std::filesystem::copy_options::overwrite_existing, ec);
    return ec ? 0 : 1;
}

}  // namespace myravia

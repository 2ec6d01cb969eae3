// Tag texts of library entries and media headers as the Properties sheet
// shows them: any bytes in, valid UTF-8 of bounded length out.
#include "library/file_properties.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string shown = myravia::FileProperties::CleanText(text);
    if (shown.size() > myravia::FileProperties::kMaxTextBytes + 3) std::abort();
    if (shown != myravia::FileProperties::kUnknown && myravia::FileProperties::CleanText(shown) != shown &&
        shown.size() <= myravia::FileProperties::kMaxTextBytes)
        std::abort();  // a shown text is already clean
    const std::string ext = myravia::FileProperties::SafeExtension(text);
    if (ext.size() > 16) std::abort();
    for (char c : ext)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) std::abort();
    return 0;
}

#include "media_kinds.h"

#include "address_object.h"
#include "media_address.h"
#include "base/ascii_text.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <system_error>

namespace myravia {

namespace {

bool oneOf(const std::string& lowerExt, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return lowerExt == e; });
}

bool contains(const std::string& text, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const char* s) { return text.find(s) != std::string::npos; });
}

bool isMms(const AddressObject& a) { return a.isUrl() && toLowerAscii(a.scheme()) == "mms"; }

}  // namespace

EngineKind SelectEngine(std::string_view address) {
    const AddressObject a(address);
    if (isMms(a)) return kEngineWindowsMedia;
    if (a.hasExtension()) {
        const std::string ext = toLowerAscii(a.extension());
        if (oneOf(ext, {".mov", ".qt"})) return kEngineQuickTime;
        if (oneOf(ext, {".ram", ".rm", ".ra", ".smi", ".rpm"})) return kEngineReal;
        if (oneOf(ext, {".cda"})) return kEngineAudioCd;
        if (oneOf(ext, {".asf", ".wm", ".wma", ".wax", ".wmv", ".wvx", ".avi", ".wav", ".mpeg", ".mpg",
                        ".mpe", ".m1v", ".mp2", ".mpv2", ".mp2v", ".mp3", ".m3u", ".mid", ".midi",
                        ".rmi", ".mpa", ".asx"}))
            return kEngineWindowsMedia;
    }
    const std::string& obj = a.object();
    if (contains(obj, {".mov", ".qt"})) return kEngineQuickTime;
    if (contains(obj, {".ram", ".rm", ".rpm"})) return kEngineReal;
    if (contains(obj, {".asf", ".asx"})) return kEngineWindowsMedia;
    if (obj.compare(0, 5, "Track") == 0) return kEngineAudioCd;
    return kEngineWindowsMedia;
}

MediaKind GetMediaKind(std::string_view address) {
    using namespace media_kind;
    const AddressObject a(address);
    if (isMms(a)) return kVideo | kWindowsMedia;
    if (a.hasExtension()) {
        const std::string ext = toLowerAscii(a.extension());
        if (oneOf(ext, {".mid", ".midi", ".rmi"})) return kAudio | kMidi;
        if (oneOf(ext, {".mov", ".qt"})) return kVideo | kQuickTime;
        if (oneOf(ext, {".ram", ".rm", ".smi", ".rpm"})) return kVideo | kReal;
        if (oneOf(ext, {".wma", ".wax"})) return kAudio | kWindowsMedia;
        if (oneOf(ext, {".asf", ".wm", ".wmv", ".wvx", ".asx"})) return kVideo | kWindowsMedia;
        if (oneOf(ext, {".wav"})) return kAudio | kWave;
        if (oneOf(ext, {".mp2", ".mp3", ".m3u", ".mpa"})) return kAudio | kMpeg;
        if (oneOf(ext, {".mpg", ".mpeg", ".mpe", ".mpv2", ".mp2v"})) return kVideo | kMpeg;
        if (oneOf(ext, {".avi"})) return kVideo | kAvi;
        if (oneOf(ext, {".ivf"})) return kVideo | kIvf;
        if (oneOf(ext, {".cda"})) return kCdTrack;
    }
    const std::string& obj = a.object();
    if (contains(obj, {".mov", ".qt"})) return kVideo | kQuickTime;
    if (contains(obj, {".ram", ".rm", ".rpm"})) return kVideo | kReal;
    if (contains(obj, {".asf", ".asx"})) return kVideo | kWindowsMedia;
    return kUnknown;
}

bool IsAudioOnly(std::string_view address) {
    if (address.compare(0, 5, "Track") == 0) return true;
    const AddressObject a(address);
    if (!a.hasExtension()) return false;
    return oneOf(toLowerAscii(a.extension()),
                 {".rmi", ".mid", ".midi", ".wav", ".wma", ".wax", ".mp2", ".mp3", ".m3u", ".cda", ".mpa"});
}

bool GetLocalFileName(std::string_view address, std::string& fileName) {
    fileName.clear();
    const AddressObject a(address);
    std::string candidate;
    if (a.isUrl()) {
        if (toLowerAscii(a.scheme()) != "file") return false;
        // A file address spells its path with percent escapes.
        std::string_view text = address;
        const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
        while (!text.empty() && space(text.front())) text.remove_prefix(1);
        while (!text.empty() && space(text.back())) text.remove_suffix(1);
        candidate = MediaAddress::FileUrlToPath(text).value_or("");
    } else {
        candidate = std::string(address);
    }
    // "/" is this platform's own separator, so the path is used as written.
    std::error_code ec;
    if (candidate.empty() || !std::filesystem::exists(candidate, ec)) return false;
    fileName = candidate;
    return true;
}

}  // namespace myravia

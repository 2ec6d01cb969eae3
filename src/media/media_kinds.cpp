/*
 * Classifies an address by its text alone, parsed once into an AddressObject: which engine plays
 * it, which kind bits it gets, whether it is sound only, and which existing local file it names.
 * SelectEngine and GetMediaKind share one order: an mms URL wins first, then the lower-cased
 * extension is matched exactly against inline lists, and only when none matches are substrings of
 * the object tried before a default. Each function keeps its own lists, so a new extension must be
 * added to every function that should know it.
 */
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

// Exact match, so the extension must already be lower case and carry the same leading dot as the
// entries.
bool oneOf(const std::string& lowerExt, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* e) { return lowerExt == e; });
}

// Matches anywhere in the text, so ".rm" is also found inside ".rmvb".
bool contains(const std::string& text, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(),
                       [&](const char* s) { return text.find(s) != std::string::npos; });
}

bool isModernFormat(const std::string& lowerExt) {
    return oneOf(lowerExt, {".mp4", ".m4v", ".m4a", ".aac", ".mkv", ".mka", ".webm", ".ogg", ".oga", ".ogv",
                            ".opus", ".flac", ".3gp", ".ts", ".m2ts"});
}

// Only the bare "mms" scheme counts; "mmsh" and "mmst" fall through to the extension tests.
bool isMms(const AddressObject& a) { return a.isUrl() && toLowerAscii(a.scheme()) == "mms"; }

}  // namespace

EngineKind SelectEngine(std::string_view address) {
    const AddressObject a(address);
    // Tested before the extension, so an mms address goes to the general engine whatever its name
    // ends with.
    if (isMms(a)) return EngineKind::WindowsMedia;
    if (a.hasExtension()) {
        const std::string ext = toLowerAscii(a.extension());
        if (oneOf(ext, {".mov", ".qt"})) return EngineKind::QuickTime;
        if (oneOf(ext, {".ram", ".rm", ".ra", ".smi", ".rpm"})) return EngineKind::Real;
        if (oneOf(ext, {".cda"})) return EngineKind::AudioCd;
        if (oneOf(ext,
                  {".asf", ".wm",  ".wma",  ".wax",  ".wmv", ".wvx", ".avi", ".wav",  ".mpeg", ".mpg", ".mpe",
                   ".m1v", ".mp2", ".mpv2", ".mp2v", ".mp3", ".m3u", ".mid", ".midi", ".mpa",  ".asx"}))
            return EngineKind::WindowsMedia;
        // Today's formats play in the general engine, whatever their path holds.
        if (isModernFormat(ext)) return EngineKind::WindowsMedia;
    }
    // Reached when there is no extension or it is in no list; substrings then pick the engine in
    // the same QuickTime, Real, Windows Media order.
    const std::string& obj = a.object();
    if (contains(obj, {".mov", ".qt"})) return EngineKind::QuickTime;
    // ".rmi" (MIDI in a RIFF wrapper) is no listed extension: its ".rm" gives it to the Real engine.
    if (contains(obj, {".ram", ".rm", ".rpm"})) return EngineKind::Real;
    if (contains(obj, {".asf", ".asx"})) return EngineKind::WindowsMedia;
    // The "Track" prefix is case-sensitive and tried only after the substring tests.
    if (obj.compare(0, 5, "Track") == 0) return EngineKind::AudioCd;
    return EngineKind::WindowsMedia;
}

MediaKind GetMediaKind(std::string_view address) {
    using enum MediaKind;
    const AddressObject a(address);
    // An mms address is Video with the Windows Media bit whatever its extension.
    if (isMms(a)) return Video | WindowsMedia;
    if (a.hasExtension()) {
        const std::string ext = toLowerAscii(a.extension());
        if (oneOf(ext, {".mid", ".midi", ".rmi"})) return Audio | Midi;
        if (oneOf(ext, {".mov", ".qt"})) return Video | QuickTime;
        if (oneOf(ext, {".ram", ".rm", ".smi", ".rpm"})) return Video | Real;
        if (oneOf(ext, {".wma", ".wax"})) return Audio | WindowsMedia;
        if (oneOf(ext, {".asf", ".wm", ".wmv", ".wvx", ".asx"})) return Video | WindowsMedia;
        if (oneOf(ext, {".wav"})) return Audio | Wave;
        if (oneOf(ext, {".mp2", ".mp3", ".m3u", ".mpa"})) return Audio | Mpeg;
        if (oneOf(ext, {".mpg", ".mpeg", ".mpe", ".mpv2", ".mp2v"})) return Video | Mpeg;
        if (oneOf(ext, {".avi"})) return Video | Avi;
        if (oneOf(ext, {".ivf"})) return Video | Ivf;
        // ".cda" gets the CdTrack bit alone, the same bit MediaEntry keeps as its CD-track state.
        if (oneOf(ext, {".cda"})) return CdTrack;
        if (oneOf(ext, {".mp4", ".m4v"})) return Video | Mp4;
        if (oneOf(ext, {".m4a"})) return Audio | Mp4;
        if (oneOf(ext, {".aac"})) return Audio | Aac;
        if (oneOf(ext, {".mkv"})) return Video | Matroska;
        if (oneOf(ext, {".mka"})) return Audio | Matroska;
        if (oneOf(ext, {".webm"})) return Video | WebM;
        if (oneOf(ext, {".ogv"})) return Video | Ogg;
        if (oneOf(ext, {".ogg", ".oga", ".opus"})) return Audio | Ogg;
        if (oneOf(ext, {".flac"})) return Audio | Flac;
        if (oneOf(ext, {".3gp"})) return Video | ThreeGp;
        if (oneOf(ext, {".ts", ".m2ts"})) return Video | MpegTs;
    }
    // The substring fallback knows only the three older families; anything else is Unknown.
    const std::string& obj = a.object();
    if (contains(obj, {".mov", ".qt"})) return Video | QuickTime;
    if (contains(obj, {".ram", ".rm", ".rpm"})) return Video | Real;
    if (contains(obj, {".asf", ".asx"})) return Video | WindowsMedia;
    return Unknown;
}

bool IsAudioOnly(std::string_view address) {
    // CD track names count as sound without parsing; text with no extension is never sound only.
    if (address.compare(0, 5, "Track") == 0) return true;
    const AddressObject a(address);
    if (!a.hasExtension()) return false;
    return oneOf(toLowerAscii(a.extension()),
                 {".rmi", ".mid", ".midi", ".wav", ".wma", ".wax", ".mp2", ".mp3", ".m3u", ".cda", ".mpa",
                  ".m4a", ".aac", ".mka", ".ogg", ".oga", ".opus", ".flac"});
}

bool GetLocalFileName(std::string_view address, std::string& fileName) {
    // Cleared first, so every false return leaves fileName empty.
    fileName.clear();
    const AddressObject a(address);
    std::string candidate;
    if (a.isUrl()) {
        if (toLowerAscii(a.scheme()) != "file") return false;
        // A file address spells its path with percent escapes.
        std::string_view text = address;
        // Whitespace is trimmed because FileUrlToPath needs the text to begin with the scheme's
        // letter; an undecodable address becomes "" and fails below.
        const auto space = [](unsigned char c) { return std::isspace(c) != 0; };
        while (!text.empty() && space(text.front())) text.remove_prefix(1);
        while (!text.empty() && space(text.back())) text.remove_suffix(1);
        candidate = MediaAddress::FileUrlToPath(text).value_or("");
    } else {
        candidate = std::string(address);
    }
    // "/" is this platform's own separator, so the path is used as written.
    std::error_code ec;
    // The error_code overload turns a filesystem error into false rather than an exception; a
    // directory also counts as existing.
    if (candidate.empty() || !std::filesystem::exists(candidate, ec)) return false;
    fileName = candidate;
    return true;
}

}  // namespace myravia

/*
 * Extracts clip addresses from a SMIL presentation with expat and resolves each one against the
 * presentation's own location. Reader keeps one frame per open element: a media element with a src
 * is resolved through Resolve, and once one appears, later direct children of its enclosing par,
 * switch or excl containers are skipped. A document whose root is not smil, or that has a DOCTYPE
 * internal subset or any entity declaration, yields no clips. Resolve decides by scheme: file
 * URLs, other streaming schemes, or relative references joined onto a web or disk location.
 */
#include "smil_presentation.h"

#include <expat.h>

#include <algorithm>
#include <cctype>

#include "base/ascii_text.h"
#include "media/media_address.h"
#include "media/address_object.h"
#include "media/real_play_list.h"

namespace myravia {

namespace {

// Only the four XML whitespace characters, unlike isspace, so a form feed survives Trim and
// HasControlByte then rejects it.
bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsXmlSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsXmlSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool HasControlByte(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x20 || c == 0x7f; });
}

// -1 marks a non-hex digit, so PercentDecoded keeps that '%' as written.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A source is a URI reference: "%20" in a local name is a blank.
std::string PercentDecoded(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Both digits must be present: "clip%201.rm" becomes "clip 1.rm", while a final "%2" or
        // "%zz" stays literal. Decoding "%0A" yields a control byte that ResolveOnDisk rejects.
        if (s[i] == '%' && i + 2 < s.size()) {
            const int hi = HexValue(s[i + 1]);
            const int lo = HexValue(s[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(s[i]);
    }
    return out;
}

// "/a/b/../c/./d" -> "/a/c/d"; never above the root.
std::string WithoutDotSegments(std::string_view path) {
    // Views into path that survive so far; ".." removes the last one.
    std::vector<std::string_view> kept;
    bool trailingSlash = false;
    // Skips the leading '/'; every path ResolveOnWeb passes starts with one.
    std::size_t start = 1;  // the path begins with "/"
    // The "<=" gives one more pass after a final '/', which sees the empty last segment: "/a/"
    // keeps "a" and sets trailingSlash, giving "/a/".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        // At the root there is nothing to drop, so "/../x" gives "/x"; a final ".." keeps the
        // slash: "/a/b/.." gives "/a/".
        if (segment == "..") {
            if (!kept.empty()) kept.pop_back();
            trailingSlash = last;
        } else if (segment == ".") {
            trailingSlash = last;
        } else if (segment.empty() && !last) {
            kept.push_back(segment);  // "//" inside a path is kept as written
        } else {
            if (!segment.empty()) kept.push_back(segment);
            trailingSlash = last && segment.empty();
        }
        start = end + 1;
    }
    std::string out;
    for (std::string_view segment : kept) {
        out += '/';
        out += segment;
    }
    // A path that keeps nothing, such as "/..", becomes "/".
    if (out.empty() || trailingSlash) out += '/';
    return out;
}

bool IsWebAddress(std::string_view location) {
    const std::string scheme = MediaAddress::SchemeOf(location);
    return (scheme == "http" || scheme == "https") && AddressObject::looksLikeUrl(location);
}

std::string ResolveOnWeb(std::string_view source, std::string_view location) {
    const std::size_t authorityStart = location.find("://") + 3;
    std::size_t pathStart = location.find_first_of("/?#", authorityStart);
    if (pathStart == std::string_view::npos) pathStart = location.size();
    const std::string_view origin = location.substr(0, pathStart);
    if (source.substr(0, 2) == "//")
        return std::string(location.substr(0, authorityStart - 2)) + std::string(source);

    // Query and fragment are split off so that only the path loses dot segments; the suffix is
    // appended unchanged.
    const std::size_t suffixAt = std::min(source.find_first_of("?#"), source.size());
    const std::string_view sourcePath = source.substr(0, suffixAt);
    const std::string_view suffix = source.substr(suffixAt);
    std::string path;
    if (!sourcePath.empty() && sourcePath.front() == '/') {
        path = std::string(sourcePath);
    } else {
        std::size_t pathEnd = location.find_first_of("?#", pathStart);
        if (pathEnd == std::string_view::npos) pathEnd = location.size();
        std::string_view basePath = location.substr(pathStart, pathEnd - pathStart);
        if (basePath.empty()) basePath = "/";
        path = std::string(basePath.substr(0, basePath.rfind('/') + 1)) + std::string(sourcePath);
    }
    return std::string(origin) + WithoutDotSegments(path) + std::string(suffix);
}

// Joins a decoded relative name onto the folder of location without removing dot segments:
// "clip%201.rm" on "/m/show.smil" gives "/m/clip 1.rm".
std::string ResolveOnDisk(std::string_view source, std::string_view location) {
    if (source.substr(0, 2) == "//") return {};  // a host we cannot reach as a file
    const std::string path = PercentDecoded(source);
    if (path.empty() || HasControlByte(path)) return {};
    if (path.front() == '/') return path;
    const std::size_t slash = location.rfind('/');
    if (slash == std::string_view::npos) return {};  // no folder to start from
    return std::string(location.substr(0, slash + 1)) + path;
}

// Elements whose src names a clip.
bool IsMediaElement(std::string_view name) {
    return name == "audio" || name == "video" || name == "ref" || name == "animation";
}

// Containers of which only one child is shown.
bool IsExclusive(std::string_view name) { return name == "par" || name == "switch" || name == "excl"; }

// Holds the parse state that expat's callbacks reach through the user-data pointer.
class Reader {
public:
    explicit Reader(std::string_view location) : location_(location) {}

    std::vector<std::string> Read(std::string_view text) {
        XML_Parser parser = XML_ParserCreate(nullptr);
        if (!parser) return {};
        parser_ = parser;
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &Reader::Start, &Reader::End);
        XML_SetStartDoctypeDeclHandler(parser, &Reader::Doctype);
        XML_SetEntityDeclHandler(parser, &Reader::EntityDecl);
        // Parameter entities and external DTDs are never read.
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
        // The whole text is parsed in one final call. Its result is not checked, so clips gathered
        // before a syntax error or a stop are still returned.
        XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
        XML_ParserFree(parser);
        // A refused document yields no clips, whatever was gathered.
        if (refused_) clips_.clear();
        return std::move(clips_);
    }

private:
    // Root is the smil element, Exclusive is par, switch or excl, Media is a media element, and
    // Skipped is an element whose children are never read.
    enum class Kind { Root, Plain, Exclusive, Media, Skipped };
    struct Frame {
        Kind kind;
        bool chosen = false;  // an exclusive container has picked its child
    };

    // Drops a prefix as written, e.g. "smil:video" becomes "video".
    static std::string_view LocalName(const XML_Char* name) {
        std::string_view n(name);
        const std::size_t colon = n.rfind(':');
        return colon == std::string_view::npos ? n : n.substr(colon + 1);
    }

    // A non-resumable stop ends XML_Parse, and no further callbacks arrive.
    void Refuse() {
        refused_ = true;
        XML_StopParser(parser_, XML_FALSE);
    }

    // A DOCTYPE without an internal subset is allowed.
    static void XMLCALL Doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*,
                                int internalSubset) {
        // Declarations inside the document could expand without bound or
        // inject defaults; a presentation needs none.
        if (internalSubset) static_cast<Reader*>(data)->Refuse();
    }

    static void XMLCALL EntityDecl(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                   const XML_Char*, const XML_Char*, const XML_Char*) {
        static_cast<Reader*>(data)->Refuse();
    }

    static void XMLCALL Start(void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<Reader*>(data)->OnStart(LocalName(name), attributes);
    }

    // Each accepted start pushed one frame, so popping here keeps stack_ in step with nesting.
    static void XMLCALL End(void* data, const XML_Char*) {
        auto* reader = static_cast<Reader*>(data);
        if (!reader->stack_.empty()) reader->stack_.pop_back();
    }

    void OnStart(std::string_view name, const XML_Char** attributes) {
        if (stack_.empty()) {
            if (name != "smil") return Refuse();
            stack_.push_back({Kind::Root});
            return;
        }
        const Frame& parent = stack_.back();
        // Skipped frames pass the skip on to every descendant.
        if (parent.kind == Kind::Skipped || parent.kind == Kind::Media ||
            (parent.kind == Kind::Exclusive && parent.chosen)) {
            stack_.push_back({Kind::Skipped});
            return;
        }
        if (!IsMediaElement(name)) {
            // Other names are containers, e.g. <seq> is Plain, so each of its media children is
            // taken in order.
            stack_.push_back({IsExclusive(name) ? Kind::Exclusive : Kind::Plain});
            return;
        }
        stack_.push_back({Kind::Media});
        std::string_view source;
        for (const XML_Char** a = attributes; a[0] && a[1]; a += 2) {
            if (std::string_view(a[0]) == "src") source = Trim(a[1]);
        }
        // A media element without src still skips its children but does not mark any container
        // chosen.
        if (source.empty()) return;
        // This element is the one its exclusive containers show.
        for (Frame& frame : stack_) {
            if (frame.kind == Kind::Exclusive) frame.chosen = true;
        }
        std::string clip = SmilPresentation::Resolve(source, location_);
        if (clip.empty()) return;
        clips_.push_back(std::move(clip));
        // Reaching the limit stops parsing but keeps the clips, since refused_ stays false.
        if (clips_.size() >= SmilPresentation::kMaxClips) XML_StopParser(parser_, XML_FALSE);
    }

    // A view: the caller's location string must outlive the Reader, as it does in Clips.
    std::string_view location_;
    XML_Parser parser_ = nullptr;
    std::vector<Frame> stack_;
    std::vector<std::string> clips_;
    bool refused_ = false;
};

}  // namespace

bool SmilPresentation::IsPresentation(std::string_view address) {
    const std::string ext = toLowerAscii(AddressObject(address).extension());
    return ext == ".smi" || ext == ".smil";
}

std::string SmilPresentation::Resolve(std::string_view source, std::string_view location) {
    source = Trim(source);
    if (source.empty() || HasControlByte(source)) return {};
    const bool fromWeb = IsWebAddress(location);
    const std::string scheme = MediaAddress::SchemeOf(source);
    std::string clip;
    if (scheme == "file") {
        // A presentation from the network never names a local file.
        if (fromWeb || source.substr(0, 7) != "file://" || !MediaAddress::FileUrlToPath(source)) return {};
        clip = std::string(source);
    } else if (!scheme.empty()) {
        // The origin passed to Parse depends on where the presentation came from.
        if (!MediaAddress::IsStreamingScheme(scheme) ||
            !MediaAddress::Parse(source,
                                 fromWeb ? AddressOrigin::NetworkDocument : AddressOrigin::LocalDocument))
            return {};
        clip = std::string(source);
    } else {
        clip = fromWeb ? ResolveOnWeb(source, location) : ResolveOnDisk(source, location);
        // A joined web address must still parse as a network address; a disk path is not parsed.
        if (fromWeb && !MediaAddress::Parse(clip, AddressOrigin::NetworkDocument)) return {};
    }
    if (clip.empty() || HasControlByte(clip)) return {};
    // Never yields a list or presentation, so one presentation cannot lead to another.
    if (RealPlayList::IsPlayList(clip) || IsPresentation(clip)) return {};
    return clip;
}

// Only the first kMaxBytes are parsed; a cut document still returns clips found before the cut.
std::vector<std::string> SmilPresentation::Clips(std::string_view text, std::string_view location) {
    return Reader(location).Read(text.substr(0, kMaxBytes));
}

}  // namespace myravia

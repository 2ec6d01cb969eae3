/*
 * Exercises SmilPresentation's static helpers: spotting a presentation address by its extension,
 * turning SMIL markup into an ordered list of clip addresses, and resolving each source against
 * the presentation's own location. Clips walks the body in document order. A seq contributes every
 * child, while a par or switch contributes only one, and media nested inside media is ignored.
 * Every source passes through Resolve, and a source it answers with an empty string gives no clip.
 * Input is read only up to kMaxBytes and output stops at kMaxClips, so oversized, truncated and
 * malformed documents yield the clips read before the limit or fault.
 */
#include "media/smil_presentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using myravia::SmilPresentation;
using Clips = std::vector<std::string>;

namespace {

// Wraps a fragment in a minimal smil and body root so each case can show only the part under test.
std::string Smil(const std::string& body) { return "<smil><body>" + body + "</body></smil>"; }

}  // namespace

// The extension test ignores letter case and any query string. It needs a real dot before the
// extension, so a bare path segment named smi does not count. The empty address is not a
// presentation.
TEST(SmilPresentation, PresentationsAreKnownByTheirExtension) {
    struct Case {
        const char* address;
        bool presentation;
    };
    for (const Case c : {Case{"/m/a.smi", true}, Case{"/m/A.SMIL", true}, Case{"http://h/x.smi?x=1", true},
                         Case{"/m/a.ram", false}, Case{"/m/smi", false}, Case{"", false}})
        EXPECT_EQ(SmilPresentation::IsPresentation(c.address), c.presentation) << c.address;
}

TEST(SmilPresentation, MediaElementsInDocumentOrderOneChildOfParAndSwitch) {
    struct Case {
        const char* what;
        std::string text;
        Clips clips;
    };
    // Points to read from the expectations: img gives no clip; a switch takes its first child that
    // has any src, whatever its system-bitrate, and trims the spaces around ' hi.rm '. A switch
    // whose chosen child is refused contributes nothing and does not fall back to a later child.
    // Namespace prefixes, head content and a link are looked through, and &amp; decodes to a plain
    // ampersand. Missing, empty and all-space sources give nothing.
    const Case cases[] = {
        {"every kind of media element",
         Smil("<audio src='a.ra'/><video src='b.rm'/><ref src='c.rm'/><animation src='d.rm'/><img "
              "src='e.jpg'/>"),
         {"/p/a.ra", "/p/b.rm", "/p/c.rm", "/p/d.rm"}},
        {"a seq plays all its children, nested containers in document order",
         Smil("<seq><video src='1.rm'/><seq><audio src='2.ra'/></seq><video src='3.rm'/></seq><audio "
              "src='4.ra'/>"),
         {"/p/1.rm", "/p/2.ra", "/p/3.rm", "/p/4.ra"}},
        {"a par shows its first media element only",
         Smil("<par><video src='v.rm'/><audio src='a.ra'/></par><video src='next.rm'/>"),
         {"/p/v.rm", "/p/next.rm"}},
        {"a par whose first child is a seq plays that seq",
         Smil("<par><seq><video src='1.rm'/><video src='2.rm'/></seq><audio src='x.ra'/></par>"),
         {"/p/1.rm", "/p/2.rm"}},
        {"a switch takes the first child that has a source",
         Smil("<switch><video system-bitrate='80000'/><video src=' hi.rm ' system-bitrate='45000'/>"
              "<video src='lo.rm'/></switch>"),
         {"/p/hi.rm"}},
        {"a refused source still is the switch's choice",
         Smil("<switch><video src='javascript:alert(1)'/><video src='lo.rm'/></switch><audio src='b.ra'/>"),
         {"/p/b.ra"}},
        {"a switch inside a par inside a seq",
         Smil("<seq><par><switch><ref src='a.rm'/><ref src='b.rm'/></switch><ref src='c.rm'/></par>"
              "<ref src='d.rm'/></seq>"),
         {"/p/a.rm", "/p/d.rm"}},
        {"media inside media is not a clip of its own",
         Smil("<video src='a.rm'><video src='inner.rm'/></video><video src='b.rm'/>"),
         {"/p/a.rm", "/p/b.rm"}},
        {"links, heads, prefixes and entities of the language",
         "<?xml version='1.0'?>\n<!DOCTYPE smil PUBLIC \"-//W3C//DTD SMIL 2.0//EN\" "
         "\"http://www.w3.org/2001/SMIL20/SMIL20.dtd\">\n"
         "<s:smil xmlns:s='http://www.w3.org/2001/SMIL20/Language'><s:head><s:meta name='title' content='t'/>"
         "</s:head><s:body><s:a href='http://h/'><s:video src='a&amp;b.rm'/></s:a></s:body></s:smil>",
         {"/p/a&b.rm"}},
        {"empty and missing sources", Smil("<video/><video src=''/><video src='  '/>"), {}},
    };
    // Every case is read as if loaded from /p/show.smi, so relative sources land in /p/.
    for (const Case& c : cases) EXPECT_EQ(SmilPresentation::Clips(c.text, "/p/show.smi"), c.clips) << c.what;
}

// For a local location, a relative source is joined to the location's folder without collapsing
// dot segments, and percent escapes are decoded. A decoded control byte, a //server share, or a
// location without a folder gives the empty string. For a web location the source is resolved
// against the address's base. Dot segments are removed, .. stops at the root, and the location's
// query is dropped while the source's own is kept.
TEST(SmilPresentation, SourcesResolveAgainstThePresentationsLocation) {
    struct Case {
        const char* source;
        const char* location;
        const char* clip;
    };
    const Case cases[] = {
        {"clip.rm", "/media/shows/a.smi", "/media/shows/clip.rm"},
        {"sub/clip.rm", "/media/shows/a.smi", "/media/shows/sub/clip.rm"},
        {"../other/clip.rm", "/media/shows/a.smi", "/media/shows/../other/clip.rm"},
        {"/abs/clip.rm", "/media/shows/a.smi", "/abs/clip.rm"},
        {"my%20clip.rm", "/media/a.smi", "/media/my clip.rm"},
        {"bad%00name.rm", "/media/a.smi", ""},  // a control byte once decoded
        {"file:///m/clip.rm", "/media/a.smi", "file:///m/clip.rm"},
        {"//server/share/clip.rm", "/media/a.smi", ""},
        {"clip.rm", "a.smi", ""},  // no folder to start from
        {"rtsp://s.example/live.rm", "/media/a.smi", "rtsp://s.example/live.rm"},
        // From the network: the address's base, never a local file.
        {"clip.rm", "http://h.example/shows/a.smi?id=3", "http://h.example/shows/clip.rm"},
        {"../clip.rm?x=1#t", "https://h.example:8080/a/b/c.smi", "https://h.example:8080/a/clip.rm?x=1#t"},
        {"../../../../clip.rm", "http://h.example/a/show.smi", "http://h.example/clip.rm"},
        {"./sub/./clip.rm", "http://h.example/a/show.smi", "http://h.example/a/sub/clip.rm"},
        {"/root.rm", "http://h.example/a/b/show.smi", "http://h.example/root.rm"},
        {"//cdn.example/c.rm", "https://h.example/a/show.smi", "https://cdn.example/c.rm"},
        {"clip.rm", "http://h.example", "http://h.example/clip.rm"},
        {"file:///etc/passwd", "http://h.example/a.smi", ""},
        {"http://other.example/x.rm", "http://h.example/a.smi", "http://other.example/x.rm"},
    };
    // The message names both inputs because the same source resolves differently under different
    // locations.
    for (const Case& c : cases)
        EXPECT_EQ(SmilPresentation::Resolve(c.source, c.location), c.clip)
            << c.source << " in " << c.location;
}

// Resolve refuses each of these even when the location is local. That covers other presentations
// and play lists (.smi, .smil, .ram, .rpm, in any case and with a query), every scheme listed
// here, file: without its two slashes, a colon-prefixed name read as a scheme, and an escape or
// DEL byte in the name.
TEST(SmilPresentation, ListsSchemesAndBytesThatAreNeverPlayed) {
    struct Case {
        const char* source;
    };
    for (const Case c : {Case{"show.smi"}, Case{"SHOW.SMIL"}, Case{"list.ram"},
                         Case{"http://h.example/l.rpm"}, Case{"other.smi?x=1"}, Case{"javascript:alert(1)"},
                         Case{"javascript://alert(1)"}, Case{"edl://a.rm;b.rm"}, Case{"lavfi://sine"},
                         Case{"fd://0"}, Case{"memory://x"}, Case{"av://lavfi:sine"}, Case{"gopher://h/a.rm"},
                         Case{"file:/etc/passwd"}, Case{"clip:1.rm"}, Case{"a\x1b[2J.rm"}, Case{"a\x7f.rm"}})
        EXPECT_EQ(SmilPresentation::Resolve(c.source, "/m/show.smi"), "") << c.source;
    // A presentation naming itself, lists and others gives only its clips.
    EXPECT_EQ(SmilPresentation::Clips(Smil("<audio src='show.smi'/><ref src='show.smi'/><ref src='l.ram'/>"
                                           "<video src='ok.rm'/>"),
                                      "/m/show.smi"),
              Clips{"/m/ok.rm"});
}

// Builds c0.ra through c9999.ra inside one body to hit the clip cap.
TEST(SmilPresentation, LargeTruncatedAndBrokenDocuments) {
    // Ten thousand entries: the first ones, up to the cap.
    std::string many;
    for (int i = 0; i < 10000; ++i) many += "<audio src='c" + std::to_string(i) + ".ra'/>";
    const Clips first = SmilPresentation::Clips(Smil(many), "/m/a.smi");
    // Asserting the size first keeps front() and back() from running on a short or empty list. For
    // back() to be c999, kMaxClips must be 1000, so the first 1000 sources are kept in order.
    ASSERT_EQ(first.size(), SmilPresentation::kMaxClips);
    EXPECT_EQ(first.front(), "/m/c0.ra");
    EXPECT_EQ(first.back(), "/m/c999.ra");
    // Only the first bytes are read: a clip beyond them is not seen.
    const std::string padded =
        "<smil><body>" + std::string(SmilPresentation::kMaxBytes, ' ') + "<audio src='late.ra'/>";
    // The kMaxBytes spaces use up the whole read window before the audio element starts. Nothing
    // is found, even though the body is never closed.
    EXPECT_TRUE(SmilPresentation::Clips(padded, "/m/a.smi").empty());

    struct Case {
        const char* what;
        std::string text;
        Clips clips;
    };
    // Reading stops at the first fault: a cut, an invalid or overlong UTF-8 sequence, or a
    // mismatched end tag. The clips already complete before it are kept. Text that is not SMIL
    // gives nothing, as does an empty document, a declaration alone or an unknown encoding. UTF-16
    // with its byte order mark is decoded. The explicit lengths 9 and 52 are needed because those
    // literals contain NUL bytes that would otherwise end the string.
    const Case cases[] = {
        {"cut after a clip", "<smil><body><audio src='a.ra'/><video src='b.r", {"/m/a.ra"}},
        {"cut inside the first tag", "<smil><body><aud", {}},
        {"invalid UTF-8 stops the reading",
         Smil("<audio src='a.ra'/><audio src='\xff\xfe.ra'/><audio src='c.ra'/>"),
         {"/m/a.ra"}},
        {"an overlong form", Smil("<audio src='\xc0\xaf.ra'/>"), {}},
        {"mismatched tags keep what came before",
         "<smil><body><seq><audio src='a.ra'/></par><audio src='b.ra'/>",
         {"/m/a.ra"}},
        {"not XML at all", "/m/a.ra\n/m/b.ra\n", {}},
        {"binary bytes", std::string("\x00\x01\x02<smil>", 9), {}},
        {"another kind of document", "<html><body><video src='a.rm'/></body></html>", {}},
        {"empty", "", {}},
        {"an XML declaration only", "<?xml version='1.0'?>", {}},
        {"an encoding that is not known", "<?xml version='1.0' encoding='x-unknown'?><smil/>", {}},
        {"UTF-16 with its mark",
         std::string("\xff\xfe<\0s\0m\0i\0l\0>\0<\0a\0u\0d\0i\0o\0 \0s\0r\0c\0=\0'\0u\0.\0r\0a\0'\0/\0>\0",
                     52),
         {"/m/u.ra"}},
    };
    for (const Case& c : cases) EXPECT_EQ(SmilPresentation::Clips(c.text, "/m/a.smi"), c.clips) << c.what;
}

// lol0 is three letters, and each lolN holds ten references to lol(N-1). So &lol9; would expand to
// 10^9 copies, about three billion bytes.
TEST(SmilPresentation, DeclaredEntitiesAreRefusedNeverExpandedOrFetched) {
    std::string laughs = "<?xml version='1.0'?>\n<!DOCTYPE smil [\n<!ENTITY lol0 'lol'>\n";
    for (int i = 1; i < 10; ++i) {
        laughs += "<!ENTITY lol" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k) laughs += "&lol" + std::to_string(i - 1) + ";";
        laughs += "'>\n";
    }
    laughs += "]>\n<smil><body><audio src='a.ra'/><audio src='&lol9;.ra'/></body></smil>";
    const std::string external =
        "<?xml version='1.0'?><!DOCTYPE smil [<!ENTITY secret SYSTEM 'file:///etc/passwd'>]>"
        "<smil><body><audio src='a.ra'/><audio src='&secret;'/></body></smil>";
    const std::string parameter =
        "<?xml version='1.0'?><!DOCTYPE smil [<!ENTITY % remote SYSTEM 'http://127.0.0.1:9/x.dtd'> %remote;]>"
        "<smil><body><audio src='a.ra'/></body></smil>";
    const std::string attlist =
        "<!DOCTYPE smil [<!ATTLIST audio src CDATA 'file:///etc/passwd'>]><smil><body><audio/></body></smil>";
    // An entity used without being declared is a fault of the document.
    const std::string undeclared = "<smil><body><audio src='a.ra'/><audio src='&nope;'/></body></smil>";
    // Each of these four documents yields no clips at all, not even a.ra, so any one of these
    // declarations refuses the whole document.
    for (const std::string& text : {laughs, external, parameter, attlist})
        EXPECT_TRUE(SmilPresentation::Clips(text, "/m/a.smi").empty()) << text.substr(0, 120);
    // An undeclared entity is a reading fault, so the clip before it survives and nothing after it
    // is read.
    EXPECT_EQ(SmilPresentation::Clips(undeclared, "/m/a.smi"), Clips{"/m/a.ra"});
}

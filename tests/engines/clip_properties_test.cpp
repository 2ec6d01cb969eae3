/*
 * Checks ClipProperties against table-driven cases: each Reading starts from the Full baseline, is
 * altered by a helper, passed to Clip or Details, and compared field by field with an expected
 * page. Details is also run on a real temporary file so that size, length and date formatting can
 * be traced with numbers. Codecs and IsWebAddress get direct tests. The case name fields feed
 * gtest's parameter-name generator, so they must stay valid identifiers.
 */
#include "engines/clip_properties.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace myravia;
using Reading = ClipProperties::Reading;

namespace {

struct ClipCase {
    const char* name;
    Reading reading;
    ClipProperties::ClipPage expected;
};

Reading Full() {
    Reading r;
    r.location = "  file:///music/album/song.wma ";
    r.title = "Song";
    r.author = "Band";
    r.copyright = "(c) Band";
    r.rating = "PG";
    r.description = "A song.";
    r.moreInfoUrl = "http://example.org/band";
    return r;
}

// Takes the reading by value and empties only the string member named by the pointer-to-member, so
// each case removes exactly one field from a fresh copy of Full.
Reading Without(Reading r, std::string Reading::*field) {
    r.*field = {};
    return r;
}

class ClipTable : public ::testing::TestWithParam<ClipCase> {};

TEST_P(ClipTable, Fields) {
    const ClipProperties::ClipPage got = ClipProperties::Clip(GetParam().reading);
    const ClipProperties::ClipPage& want = GetParam().expected;
    EXPECT_EQ(got.name, want.name);
    EXPECT_EQ(got.location, want.location);
    EXPECT_EQ(got.clip, want.clip);
    EXPECT_EQ(got.author, want.author);
    EXPECT_EQ(got.copyright, want.copyright);
    EXPECT_EQ(got.rating, want.rating);
    EXPECT_EQ(got.description, want.description);
    EXPECT_EQ(got.moreInfo, want.moreInfo);
}

Reading WithShow() {
    Reading r = Full();
    r.showTitle = "Evening show";
    return r;
}

Reading UpperFileScheme() {
    Reading r = Full();
    r.location = "FILE:///tmp/x.asf";
    return r;
}

// A missing text field shows as "None", but a missing description shows as "None." with a full
// stop. moreInfo is true only when a more-info address is present.
INSTANTIATE_TEST_SUITE_P(
    Clip, ClipTable,
    ::testing::Values(
        ClipCase{
            "Full", Full(), {"song.wma", "/music/album", "Song", "Band", "(c) Band", "PG", "A song.", true}},
        ClipCase{"NoAuthor",
                 Without(Full(), &Reading::author),
                 {"song.wma", "/music/album", "Song", "None", "(c) Band", "PG", "A song.", true}},
        ClipCase{"NoDescriptionHasFullStop",
                 Without(Full(), &Reading::description),
                 {"song.wma", "/music/album", "Song", "Band", "(c) Band", "PG", "None.", true}},
        ClipCase{"NoMoreInfoAddress",
                 Without(Full(), &Reading::moreInfoUrl),
                 {"song.wma", "/music/album", "Song", "Band", "(c) Band", "PG", "A song.", false}},
        ClipCase{"PartOfAShow",
                 WithShow(),
                 {"song.wma", "Clip is part of a show.", "Song", "Band", "(c) Band", "PG", "A song.", true}},
        ClipCase{"SchemeInAnyCase",
                 UpperFileScheme(),
                 {"x.asf", "/tmp", "Song", "Band", "(c) Band", "PG", "A song.", true}},
        // Without a separator the name falls back to the title and the location to "None".
        ClipCase{"NoSeparator",
                 [] {
                     Reading r = Full();
                     r.location = "stream";
                     return r;
                 }(),
                 {"Song", "None", "Song", "Band", "(c) Band", "PG", "A song.", true}},
        ClipCase{"NothingKnown", Reading{}, {"", "None", "None", "None", "None", "None", "None.", false}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ClipDetails, ReadsTheFileAndFormatsFigures) {
    // mkdtemp rewrites the XXXXXX in place, so the pattern must be a writable array rather than a
    // string literal.
    char pattern[] = "/tmp/mv_props_XXXXXX";
    const std::string dir = mkdtemp(pattern);
    const std::string file = dir + "/clip.wmv";
    // 5000 bytes is expected as "4 KB": 5000 / 1024 is about 4.88, so the size is rounded down.
    std::ofstream(file) << std::string(5000, 'x');

    Reading r;
    r.location = "file://" + file;
    // 125.7 seconds is expected as "02:05": 125 whole seconds is 2 minutes 5 seconds, with the
    // fraction dropped.
    r.duration = 125.7;
    r.width = 320;
    r.height = 240;
    // tm_wday is left at zero, yet "Monday" is expected, so Details must work out the weekday from
    // the year, month and day.
    std::tm tm{};
    tm.tm_year = 2001 - 1900;
    tm.tm_mon = 0;
    tm.tm_mday = 15;
    r.created = tm;
    const ClipProperties::DetailsPage d = ClipProperties::Details(r);
    EXPECT_EQ(d.name, "clip.wmv");
    EXPECT_EQ(d.type, "Windows Media");
    EXPECT_EQ(d.size, "4 KB");
    EXPECT_EQ(d.length, "02:05");
    EXPECT_EQ(d.videoSize, "320 X 240");
    EXPECT_EQ(d.created, "Monday, January 15, 2001");
    // EXPECT_EQ does not end the test, so the directory is removed even when a check fails.
    std::filesystem::remove_all(dir);
}

struct DetailsCase {
    const char* name;
    EngineKind kind;
    const char* location;
    const char* type;
    const char* size;
    const char* fileName;
};

class DetailsTable : public ::testing::TestWithParam<DetailsCase> {};

TEST_P(DetailsTable, TypeSizeAndName) {
    Reading r;
    r.kind = GetParam().kind;
    r.location = GetParam().location;
    const ClipProperties::DetailsPage d = ClipProperties::Details(r);
    EXPECT_EQ(d.type, GetParam().type);
    EXPECT_EQ(d.size, GetParam().size);
    EXPECT_EQ(d.name, GetParam().fileName);
    // Size is empty only for a blank location, which is also the only case with no date text.
    EXPECT_EQ(d.created, *GetParam().size ? "None" : "");  // only a location gets a date field
}

INSTANTIATE_TEST_SUITE_P(
    Details, DetailsTable,
    ::testing::Values(
        DetailsCase{"Real", EngineKind::Real, "http://host/a.rm", "Real Audio", "Unknown", "a.rm"},
        DetailsCase{"QuickTime", EngineKind::QuickTime, "/no/such/b.mov", "Quicktime", "Unknown", "b.mov"},
        DetailsCase{"CdHasNoType", EngineKind::AudioCd, "Track03", "", "Unknown", "Track03"},
        // A directory is not a file to size.
        DetailsCase{"Directory", EngineKind::WindowsMedia, "/tmp", "Windows Media", "Unknown", "tmp"},
        DetailsCase{"EmptyLeavesAllEmpty", EngineKind::WindowsMedia, "   ", "", "", ""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ClipCodecs, RowsFromTheInstalledFlagAndDescription) {
    Reading r;
    // The leading 1 or 0 becomes "Yes" or "No" and is cut from the description, and the entry with
    // an empty string is dropped. The expected list puts the audio row first although it came
    // second, so this check depends on the row order Codecs returns.
    r.codecs = {{"1video: h264", "http://codecs.example/h264"}, {"0audio: wma9", ""}, {"", "http://skipped"}};
    const std::vector<ClipProperties::CodecRow> want{{"No", "audio: wma9", ""},
                                                     {"Yes", "video: h264", "http://codecs.example/h264"}};
    EXPECT_EQ(ClipProperties::Codecs(r), want);
}

TEST(ClipCodecs, OnlyWebAddressesAreOpened) {
    // Only http and https count, in any letter case. A look-alike prefix such as httpx, other
    // schemes and plain paths are refused.
    for (const char* ok : {"http://a", "HTTPS://b/c"}) EXPECT_TRUE(ClipProperties::IsWebAddress(ok)) << ok;
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "httpx://a"})
        EXPECT_FALSE(ClipProperties::IsWebAddress(bad)) << bad;
}

}  // namespace

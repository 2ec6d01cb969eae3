/*
 * Tests how an address is classified. SelectEngine picks the playback engine, GetMediaKind and
 * KindBits give the kind bits a stored library keeps, and IsAudioOnly says whether only sound is
 * expected. Also covered are AddressObject, which splits a URL into host, port, object and
 * extension, and GetLocalFileName, which turns a file: address or a path into an existing local
 * file name.
 */
#include "media/address_object.h"
#include "media/media_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace myravia;

// Extensions match in any letter case and are cut at '?'. The engine also looks for substrings
// such as ".rm" or ".mov" anywhere in the text, so "get?file=movie.mov" goes to QuickTime. An mms
// address gets the kind bits 0x40000020 whatever its name, yet a .mp3 name still counts as audio
// only. "Track05" is a CD track only with a capital T.
TEST(MediaKinds, ClassifiersTable) {
    struct Case {
        const char* address;
        EngineKind engine;
        std::uint32_t kindBits;  // as the stored library keeps them
        bool audioOnly;
    };
    const Case cases[] = {
        {"/media/Clip.MP3", EngineKind::WindowsMedia, 0x20000200u, true},
        {"C:\\Media\\Clip.MP3", EngineKind::WindowsMedia, 0x20000200u, true},
        {"http://example.test/show.asx?id=7", EngineKind::WindowsMedia, 0x40000020u, false},
        {"http://example.test/get?file=movie.mov", EngineKind::QuickTime, 0x40000080u, false},
        {"MMS://example.test/live.mov", EngineKind::WindowsMedia, 0x40000020u, false},
        {"mms://example.test/a.mp3", EngineKind::WindowsMedia, 0x40000020u, true},
        {"/music/song.ra", EngineKind::Real, 0x10000000u, false},
        {"/video/a.m1v", EngineKind::WindowsMedia, 0x10000000u, false},
        // A RIFF MIDI file is MIDI, but its name holds ".rm": the Real engine plays it.
        {"/music/tune.rmi", EngineKind::Real, 0x20000008u, true},
        // The substring test keeps letter case: ".RM" is not ".rm".
        {"/music/TUNE.RMI", EngineKind::WindowsMedia, 0x20000008u, true},
        {"/video/clip.ivf", EngineKind::WindowsMedia, 0x40000400u, false},
        {"Track05", EngineKind::AudioCd, 0x10000000u, true},
        {"Track05.cda", EngineKind::AudioCd, 0x80000000u, true},
        {"track05", EngineKind::WindowsMedia, 0x10000000u, false},
        {"/movie.swf", EngineKind::WindowsMedia, 0x10000000u, false},
        {"/slides.ppt", EngineKind::WindowsMedia, 0x10000000u, false},
        {"nodotatall", EngineKind::WindowsMedia, 0x10000000u, false},
        {"/a/b.WMV", EngineKind::WindowsMedia, 0x40000020u, false},
        {"/a/b.wma", EngineKind::WindowsMedia, 0x20000020u, true},
        {"/a/b.wav", EngineKind::WindowsMedia, 0x20000010u, true},
        {"/a/b.mpeg", EngineKind::WindowsMedia, 0x40000200u, false},
        {"/a/b.avi", EngineKind::WindowsMedia, 0x40000100u, false},
        {"/a/b.qt", EngineKind::QuickTime, 0x40000080u, false},
        {"/a/b.smi", EngineKind::Real, 0x40000040u, false},
        {"/a/b.mid", EngineKind::WindowsMedia, 0x20000008u, true},
        // The cut at "?" applies to the extension, not to the substring rules.
        {"http://example.test/x.php?f=a.ram", EngineKind::Real, 0x40000040u, false},
        // A one-letter "scheme" is a drive, so the whole text is the object.
        {"c://dir/clip.mov", EngineKind::QuickTime, 0x40000080u, false},
        // Today's formats: the general engine, whatever the path holds.
        {"/v/a.mp4", EngineKind::WindowsMedia, 0x40000800u, false},
        {"/v/a.M4V", EngineKind::WindowsMedia, 0x40000800u, false},
        {"/m/a.m4a", EngineKind::WindowsMedia, 0x20000800u, true},
        {"/m/a.aac", EngineKind::WindowsMedia, 0x20010000u, true},
        {"/v/.mov-cuts/a.mkv", EngineKind::WindowsMedia, 0x40001000u, false},
        {"/m/a.mka", EngineKind::WindowsMedia, 0x20001000u, true},
        {"/v/a.webm", EngineKind::WindowsMedia, 0x40002000u, false},
        {"/m/a.ogg", EngineKind::WindowsMedia, 0x20004000u, true},
        {"/m/a.oga", EngineKind::WindowsMedia, 0x20004000u, true},
        {"/v/a.ogv", EngineKind::WindowsMedia, 0x40004000u, false},
        {"/m/a.opus", EngineKind::WindowsMedia, 0x20004000u, true},
        {"/m/a.FLAC", EngineKind::WindowsMedia, 0x20008000u, true},
        {"/v/a.3gp", EngineKind::WindowsMedia, 0x40020000u, false},
        {"/v/a.ts", EngineKind::WindowsMedia, 0x40040000u, false},
        {"/v/a.m2ts", EngineKind::WindowsMedia, 0x40040000u, false},
        {"http://example.test/live/a.webm?t=3", EngineKind::WindowsMedia, 0x40002000u, false},
        {"/rm/a.rmvb", EngineKind::Real, 0x40000040u, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectEngine(c.address), c.engine) << c.address;
        EXPECT_EQ(KindBits(GetMediaKind(c.address)), c.kindBits) << c.address;
        EXPECT_EQ(IsAudioOnly(c.address), c.audioOnly) << c.address;
    }
}

// bit & (bit - 1) clears the lowest set bit, so it is zero for a single bit: 0x800 & 0x7FF is 0.
// seen collects the bits checked so far, so a repeated bit fails on its second kind.
TEST(MediaKinds, NewFormatBitsStayClearOfTheOldWordAndOfEachOther) {
    using enum MediaKind;
    // The bits a stored library or an older build may hold.
    constexpr std::uint32_t kOld =
        0xF0000000u | 0x7u | 0x8u | 0x10u | 0x20u | 0x40u | 0x80u | 0x100u | 0x200u | 0x400u;
    std::uint32_t seen = 0;
    for (MediaKind k : {Mp4, Matroska, WebM, Ogg, Flac, Aac, ThreeGp, MpegTs}) {
        const std::uint32_t bit = KindBits(k);
        EXPECT_EQ(bit & (bit - 1), 0u) << bit;  // one bit each
        EXPECT_EQ(bit & kOld, 0u) << bit;
        EXPECT_EQ(bit & seen, 0u) << bit;
        seen |= bit;
    }
}

TEST(AddressObject, SplitsUrlsAndRejectsWhatIsNotOne) {
    AddressObject a("http://user:pw@example.test:8080/path/a.mp3?x=1#frag");
    EXPECT_TRUE(a.isUrl());
    EXPECT_EQ(a.host(), "example.test");
    EXPECT_EQ(a.port(), 8080);
    EXPECT_EQ(a.object(), "/path/a.mp3?x=1");
    EXPECT_EQ(a.extension(), ".mp3");

    for (const char* notUrl : {"/home/me/a.mp3", "C:\\x\\y.avi", "http://bad host/a.mp3",
                               "http://host:99999/a", "http:///nohost", "1ab://host/x", "Track03"}) {
        AddressObject o(notUrl);
        EXPECT_FALSE(o.isUrl()) << notUrl;
        EXPECT_EQ(o.object(), notUrl);
    }
    EXPECT_TRUE(AddressObject("file:///home/a.avi").isUrl());
}

TEST(MediaKinds, LocalFileNameFromAddresses) {
    // The process id keeps concurrent runs in separate directories.
    const auto dir = std::filesystem::temp_directory_path() / ("myravia_kinds_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto file = dir / "a.avi";
    std::ofstream(file) << "x";
    std::string name;

    EXPECT_TRUE(GetLocalFileName("file://" + file.string(), name));
    EXPECT_EQ(name, file.string());
    EXPECT_TRUE(GetLocalFileName("FILE://" + file.string() + "  ", name));
    EXPECT_EQ(name, file.string());
    EXPECT_TRUE(GetLocalFileName(file.string(), name));
    EXPECT_EQ(name, file.string());
    EXPECT_FALSE(GetLocalFileName("http://example.test" + file.string(), name));
    EXPECT_TRUE(name.empty());
    EXPECT_FALSE(GetLocalFileName("file://" + (dir / "missing.avi").string(), name));
    EXPECT_FALSE(GetLocalFileName("", name));
    std::filesystem::remove_all(dir);
}

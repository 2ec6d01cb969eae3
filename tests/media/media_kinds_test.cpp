#include "media/address_object.h"
#include "media/media_kinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace myravia;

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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SelectEngine(c.address), c.engine) << c.address;
        EXPECT_EQ(KindBits(GetMediaKind(c.address)), c.kindBits) << c.address;
        EXPECT_EQ(IsAudioOnly(c.address), c.audioOnly) << c.address;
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

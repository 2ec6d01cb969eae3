/*
 * Tests SkinReader's parsing of the skin description file: rectangles, button layouts, tears,
 * strings and the volume direction. It checks clamping of absurd numbers, case-insensitive file,
 * section and key names, how the skin folder is cached against SettingsStore, and the catalogue's
 * defaults. Every test writes its files into a TempDir, so each gets its own empty folder that is
 * removed afterwards.
 */
#include "skin/skin_catalogue.h"
#include "skin/skin_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

using namespace myravia;
namespace fs = std::filesystem;

namespace {

// Makes a fresh directory under the system temp path and deletes it with all its contents on
// destruction.
class TempDir {
public:
    TempDir() {
        // The process id keeps concurrent test runs apart, and the counter keeps instances within
        // one run apart.
        path_ = fs::temp_directory_path() /
                ("skin_reader_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        // The error_code overload keeps the destructor from throwing if removal fails.
        fs::remove_all(path_, ec);
    }
    // Writes text in binary mode, replacing any earlier file of that name, and returns the full
    // path.
    std::string file(const std::string& name, const std::string& text) const {
        const fs::path p = path_ / name;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string str() const { return path_.string(); }
    const fs::path& path() const { return path_; }

private:
    // The counter is shared by all instances and starts at 0.
    static inline int counter_ = 0;
    fs::path path_;
};

// The fields are left, top, right and bottom, with right and bottom inclusive.
const SkinRect kDefRect{82, 39, 461, 262};
// Width 29 and height 30 come first; the remaining fields are offsets compared as a whole.
const ButtonLayout kDefLayout{29, 30, 58, 0, 58, 60, 58, 60, 58, 30};

}  // namespace

TEST(SkinRectRule, CasesOfTheRule) {
    struct Case {
        const char* name;
        const char* body;
        SkinRect expected;
    };
    const Case cases[] = {
        {"missing section gives the default", "", kDefRect},
        {"width and height make right and bottom inclusive",
         "Left=10\nTop=20\nWidth=5\nHeight=7\n",
         {10, 20, 14, 26}},
        {"width without height reads right and bottom",
         "Left=10\nTop=20\nWidth=5\nRight=99\nBottom=98\n",
         {10, 20, 99, 98}},
        {"width without height and no right keeps the default edges",
         "Left=10\nWidth=5\n",
         {10, 39, 461, 262}},
        {"left and top default to the default rectangle", "Width=100\nHeight=50\n", {82, 39, 181, 88}},
        {"zero at x = 0 is a real value", "Left=0\nTop=0\nRight=0\nBottom=0\n", {0, 0, 0, 0}},
        {"key names ignore case", "left=1\nTOP=2\nwIdTh=3\nHEIGHT=4\n", {1, 2, 3, 5}},
        {"leading digits", "Left=12px\nTop=7;c\nRight=40\nBottom=50\n", {12, 7, 40, 50}},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string ini = dir.file("MVPlayer.ini", std::string("[Pane]\n") + c.body);
        // The file writes [Pane] while "pane" is requested, so section names must match without
        // regard to case. The default-edges case shows the computation: Width=100 from left 82
        // gives 82 + 100 - 1 = 181.
        EXPECT_EQ(SkinReader::ReadSkinRect("pane", kDefRect, ini), c.expected) << c.name;
    }
}

// An empty path and a missing file both yield the default for every reader.
TEST(SkinRectRule, EmptyPathAndMissingFileGiveDefaults) {
    EXPECT_EQ(SkinReader::ReadSkinRect("Player", kDefRect, ""), kDefRect);
    EXPECT_EQ(SkinReader::ReadSkinRect("Player", kDefRect, "/nonexistent/MVPlayer.ini"), kDefRect);
    EXPECT_EQ(SkinReader::ReadButtonLayout("MoviePlay", kDefLayout, ""), kDefLayout);
    EXPECT_EQ(SkinReader::ReadSkinTears("Player", SkinTears{1, 2, 3, 4}, ""), (SkinTears{1, 2, 3, 4}));
    EXPECT_EQ(SkinReader::ReadSkinString("Logo", "Link", "x", ""), "x");
}

// Out-of-range numbers are held between kMinCoordinate and kMaxCoordinate.
TEST(SkinRectRule, AbsurdNumbersAreHeldToWindowCoordinates) {
    TempDir dir;
    const std::string ini =
        dir.file("MVPlayer.ini",
                 "[A]\nLeft=2147483647\nTop=-2147483648\nWidth=2147483647\nHeight=2147483647\n"
                 "[B]\nLeft=-5\nTop=99999999999999\nRight=-70000\nBottom=4294967295\n");
    const SkinRect a = SkinReader::ReadSkinRect("A", kDefRect, ini);
    EXPECT_EQ(a.left, SkinReader::kMaxCoordinate);
    EXPECT_EQ(a.top, SkinReader::kMinCoordinate);
    EXPECT_EQ(a.right, SkinReader::kMaxCoordinate);
    // Bottom is computed from the clamped top and clamped height: kMinCoordinate + kMaxCoordinate
    // - 1.
    EXPECT_EQ(a.bottom, SkinReader::kMinCoordinate + SkinReader::kMaxCoordinate - 1);
    const SkinRect b = SkinReader::ReadSkinRect("B", kDefRect, ini);
    EXPECT_EQ(b.left, -5);
    // Only the range is checked for a value too long for 64 bits.
    EXPECT_GE(b.top, SkinReader::kMinCoordinate);
    EXPECT_LE(b.top, SkinReader::kMaxCoordinate);
    // -70000 lies below kMinCoordinate and is raised to it.
    EXPECT_EQ(b.right, SkinReader::kMinCoordinate);
    EXPECT_EQ(b.bottom, -1);  // 4294967295 is -1 as a 32-bit value
}

// Explicit width and height always win. With Width=20 and Height=0 the size comes from all four
// edges, inclusive: 14 - 5 + 1 = 10 and 26 - 6 + 1 = 21. Missing edges, reversed edges, equal
// edges and negative sizes fall back to 29 by 30, and huge sizes are held at kMaxCoordinate.
TEST(ButtonRule, CasesOfTheRule) {
    struct Case {
        const char* name;
        const char* body;
        int width;
        int height;
    };
    const Case cases[] = {
        {"nothing given keeps the default size", "", 29, 30},
        {"width and height win", "Width=20\nHeight=10\nLeft=1\nTop=1\nRight=100\nBottom=100\n", 20, 10},
        {"left at 0 without width keeps the default size", "Left=0\nTop=5\nRight=40\nBottom=30\n", 29, 30},
        {"width 20 and height 0 take the size from the edges",
         "Width=20\nHeight=0\nLeft=5\nTop=6\nRight=14\nBottom=26\n", 10, 21},
        {"width 20 and height 0 without all four edges: default", "Width=20\nLeft=5\nTop=6\nRight=14\n", 29,
         30},
        {"edges in the wrong order: default", "Left=50\nTop=6\nRight=14\nBottom=26\n", 29, 30},
        {"equal edges are not a size", "Left=5\nTop=6\nRight=5\nBottom=26\n", 29, 30},
        {"a negative size falls back to the default", "Width=-5\nHeight=10\n", 29, 30},
        {"huge sizes are held", "Width=2147483647\nHeight=2147483647\n", SkinReader::kMaxCoordinate,
         SkinReader::kMaxCoordinate},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string ini = dir.file("MVPlayer.ini", std::string("[MoviePlay]\n") + c.body);
        const ButtonLayout b = SkinReader::ReadButtonLayout("MoviePlay", kDefLayout, ini);
        EXPECT_EQ(b.width, c.width) << c.name;
        EXPECT_EQ(b.height, c.height) << c.name;
    }
}

// Each offset key overrides only its own field, leaving the rest at their defaults.
TEST(ButtonRule, OffsetsDefaultOneByOne) {
    TempDir dir;
    const std::string ini = dir.file("MVPlayer.ini", "[MoviePlay]\nRaisedOffsetX=7\nDisabledOffsetY=9\n");
    ButtonLayout expected = kDefLayout;
    expected.raisedX = 7;
    expected.disabledY = 9;
    EXPECT_EQ(SkinReader::ReadButtonLayout("MoviePlay", kDefLayout, ini), expected);
}

TEST(SkinValues, TearsStringsAndDirection) {
    TempDir dir;
    const std::string ini =
        dir.file("MVPlayer.ini", "[Player]\nTearLeft=100\nTearBottom=7\nGraphic=" + std::string(300, 'g') +
                                     "\n[VolumeLine]\nDirection=\n[Other]\nDirection=RL\n");
    // TearLeft and TearBottom replace their defaults, while top and right keep 154 and 190.
    EXPECT_EQ(SkinReader::ReadSkinTears("Player", SkinTears{190, 154, 190, 154}, ini),
              (SkinTears{100, 154, 190, 7}));
    // A 300-character value comes back cut to 254 characters.
    EXPECT_EQ(SkinReader::ReadSkinString("Player", "Graphic", "mv_player.bmp", ini).size(), 254u);
    EXPECT_EQ(SkinReader::ReadSkinString("Player", "Missing", "mv_player.bmp", ini), "mv_player.bmp");
    // Present but empty counts as bottom-to-top; absent is left-to-right.
    EXPECT_EQ(SkinReader::ReadVolumeDirection(ini), "BT");
    // A section without a Direction key gives the left-to-right default.
    const std::string none = dir.file("none.ini", "[VolumeLine]\nVertical=1\n");
    EXPECT_EQ(SkinReader::ReadVolumeDirection(none), "LR");
    const std::string rl = dir.file("rl.ini", "[volumeline]\ndirection=RL\n");
    // Section and key names match in lower case too.
    EXPECT_EQ(SkinReader::ReadVolumeDirection(rl), "RL");
}

// GetSkinFolder falls back to the program folder, returned without its trailing slash.
// SetSkinFolder writes the store and caches the value, so later changes to the store are not seen.
// An empty folder restores the fallback and stores an empty string.
TEST(SkinFolder, FallsBackToTheProgramFolderAndCaches) {
    TempDir dir;
    const std::string settings = (dir.path() / "settings.ini").string();
    fs::create_directories(dir.path() / "program");
    fs::create_directories(dir.path() / "skin");
    SkinReader reader(SettingsStore(settings), (dir.path() / "program").string() + "/");
    EXPECT_EQ(reader.GetSkinFolder(), (dir.path() / "program").string());
    EXPECT_TRUE(reader.UsesProgramFolder());

    reader.SetSkinFolder((dir.path() / "skin").string());
    EXPECT_EQ(reader.GetSkinFolder(), (dir.path() / "skin").string());
    EXPECT_FALSE(reader.UsesProgramFolder());
    EXPECT_EQ(SettingsStore(settings).readString("Settings", "SkinFolder"), (dir.path() / "skin").string());

    // A later change in the store is not seen: the folder is cached.
    SettingsStore(settings).writeString("Settings", "SkinFolder", "/elsewhere");
    EXPECT_EQ(reader.GetSkinFolder(), (dir.path() / "skin").string());
    // A fresh reader picks the stored value up.
    EXPECT_EQ(SkinReader(SettingsStore(settings), "/p").GetSkinFolder(), "/elsewhere");

    reader.SetSkinFolder("");
    EXPECT_EQ(reader.GetSkinFolder(), (dir.path() / "program").string());
    // The "unset" default shows the key is present but empty.
    EXPECT_EQ(SettingsStore(settings).readString("Settings", "SkinFolder", "unset"), "");
}

// The description file and skin files are found in any case. A directory does not count as a file,
// and names that climb out of the folder yield an empty path.
TEST(SkinFolder, FileNamesMatchWithoutRegardToCase) {
    TempDir dir;
    dir.file("MVPLAYER.INI", "[Player]\nTearLeft=5\n");
    dir.file("Mv_Frame.BMP", "x");
    fs::create_directories(dir.path() / "playerbtn.bmp");  // a folder is not a bitmap
    const std::string settings = (dir.path() / "settings.ini").string();
    SkinReader reader(SettingsStore(settings), "/nonexistent");
    reader.SetSkinFolder(dir.str());
    EXPECT_EQ(reader.GetSkinIniPath(), (dir.path() / "MVPLAYER.INI").string());
    EXPECT_EQ(SkinReader::ReadSkinTears("Player", SkinTears{}, reader.GetSkinIniPath()).left, 5);
    EXPECT_EQ(reader.FindSkinFile("mv_frame.bmp"), (dir.path() / "Mv_Frame.BMP").string());
    EXPECT_EQ(reader.FindSkinFile("playerbtn.bmp"), "");
    EXPECT_EQ(reader.FindSkinFile("missing.bmp"), "");
    // Names cannot leave the skin folder.
    EXPECT_EQ(reader.FindSkinFile("../settings.ini"), "");
    EXPECT_EQ(reader.FindSkinFile(".."), "");
    // Without any description the path still names the file, and reads give defaults.
    TempDir empty;
    reader.SetSkinFolder(empty.str());
    // In a folder without a description, the path still names MVPlayer.ini there.
    EXPECT_EQ(reader.GetSkinIniPath(), (empty.path() / "MVPlayer.ini").string());
}

// These cases accept names beginning with MVPLAY in any case, with or without a suffix, and ending
// in .ini; MVPLAY.ini is the shortest accepted. A directory of that name, another extension or
// another start is rejected, as are a missing folder and an empty path.
TEST(SkinFolder, OnlyAFolderHoldingADescriptionFileCanBeChosen) {
    struct Case {
        const char* name;
        const char* entry;
        bool isFolder;
        bool expected;
    };
    const Case cases[] = {
        {"exact name", "MVPlayer.ini", false, true},
        {"other case and a suffix", "mvplayer_blue.INI", false, true},
        {"shortest match", "MVPLAY.ini", false, true},
        {"a folder of that name does not count", "MVPlayer.ini", true, false},
        {"wrong extension", "MVPlayer.txt", false, false},
        {"wrong start", "player.ini", false, false},
        {"nothing at all", nullptr, false, false},
    };
    for (const Case& c : cases) {
        // Each case gets its own TempDir, so entries from earlier cases cannot satisfy a later
        // one.
        TempDir dir;
        if (c.entry) {
            if (c.isFolder) fs::create_directories(dir.path() / c.entry);
            else
                dir.file(c.entry, "[Navigator]\n");
        }
        EXPECT_EQ(SkinReader::HoldsSkinDescription(dir.str()), c.expected) << c.name;
    }
    EXPECT_FALSE(SkinReader::HoldsSkinDescription("/nonexistent/folder"));
    EXPECT_FALSE(SkinReader::HoldsSkinDescription(""));
}

TEST(SkinCatalogue, SingleToggleAndDefaults) {
    // The two toggle defaults differ, so the default skin has five toggle buttons.
    const auto* play = SkinCatalogue::findButton("TogglePlay");
    const auto* guide = SkinCatalogue::findButton("toggleguide");
    ASSERT_TRUE(play && guide);
    EXPECT_NE(play->place, guide->place);
    // A skin that gives both the same rectangle asks for one toggle button.
    TempDir dir;
    const std::string ini = dir.file("MVPlayer.ini",
                                     "[TogglePlay]\nLeft=3\nTop=60\nRight=80\nBottom=94\n"
                                     "[ToggleGuide]\nLeft=3\nTop=60\nWidth=78\nHeight=35\n");
    // ToggleGuide's Width and Height resolve to right 3 + 78 - 1 = 80 and bottom 60 + 35 - 1 = 94,
    // the same rectangle as TogglePlay.
    EXPECT_TRUE(SkinReader::WantsSingleToggle(ini));
    EXPECT_FALSE(SkinReader::WantsSingleToggle(""));
    // A TogglePlay moved to Top=61 differs from ToggleGuide, so two toggles are kept.
    EXPECT_FALSE(SkinReader::WantsSingleToggle(dir.file("one.ini", "[TogglePlay]\nTop=61\n")));
    // Moving TogglePlay onto ToggleGuide's default place is enough.
    EXPECT_TRUE(SkinReader::WantsSingleToggle(dir.file("moved.ini", "[TogglePlay]\nTop=60\nBottom=94\n")));
    // Optional elements are left out by an all-zero rectangle, which MovieRecord has by default.
    EXPECT_TRUE(SkinCatalogue::findButton("MovieRecord")->place.isNull());
    EXPECT_EQ(SkinCatalogue::restoreButton().place, SkinCatalogue::findButton("Maximize")->place);
    // Middle tears are half of the size less one, rounded down: (380 - 1) / 2 = 189, (229 - 1) / 2
    // = 114, (474 - 1) / 2 = 236 and (290 - 1) / 2 = 144.
    EXPECT_EQ(SkinCatalogue::middleTears(380, 229), (SkinTears{189, 114, 189, 114}));
    EXPECT_EQ(SkinCatalogue::middleTears(474, 290), (SkinTears{236, 144, 236, 144}));
    EXPECT_EQ(SkinCatalogue::builtinBitmaps().size(), 15u);
}

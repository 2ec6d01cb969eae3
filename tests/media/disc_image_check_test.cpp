/*
 * Tests the check a cue sheet passes before a disc image opens. CheckText reads the text, asks a
 * caller-given function for the size of each named file, and returns a status with the audio track
 * count. The helpers build sheets and a size table in memory, so no files are touched. Message
 * turns a result into text, and IsSheetPath judges a path by its extension.
 */
#include "media/disc_image_check.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace myravia;

namespace {

using Status = DiscImageCheck::Status;

// One FILE line, then count TRACK lines in the given mode, each with an INDEX at 00:0N:00, where N
// is the track number modulo 10.
std::string tracks(int count, const char* mode = "AUDIO") {
    std::string text = "FILE \"disc.bin\" BINARY\n";
    for (int i = 1; i <= count; ++i) {
        text += "  TRACK " + std::to_string(i) + " " + mode + "\n    INDEX 01 00:0" + std::to_string(i % 10) +
                ":00\n";
    }
    return text;
}

// Sizes come from the map; a name it lacks reports -1, which the check takes as a missing file.
DiscImageCheck::Result check(const std::string& text, const std::map<std::string, std::int64_t>& files) {
    return DiscImageCheck::CheckText(text, [&files](const std::string& name) -> std::int64_t {
        auto it = files.find(name);
        return it == files.end() ? -1 : it->second;
    });
}

}  // namespace

TEST(DiscImageCheck, SheetsGoodAndBad) {
    // 2352 * 75 bytes is one second of CD sectors, well within a disc.
    const std::map<std::string, std::int64_t> small{{"disc.bin", 2352 * 75}};
    struct Case {
        const char* what;
        std::string text;
        std::map<std::string, std::int64_t> files;
        Status status;
        int audio;
    };
    // 99 tracks pass and 100 do not. A track line cut off before its mode counts no audio track
    // but is still Ok, and a TRACK before any FILE is Unreadable.
    const Case cases[] = {
        {"three audio tracks", tracks(3), small, Status::Ok, 3},
        {"a data disc", tracks(1, "MODE1/2352"), small, Status::Ok, 0},
        {"mixed", tracks(2) + "  TRACK 03 MODE1/2352\n", small, Status::Ok, 2},
        {"lower-case words", "file disc.bin binary\ntrack 01 audio\n", small, Status::Ok, 1},
        {"CRLF lines", "FILE \"disc.bin\" BINARY\r\n  TRACK 01 AUDIO\r\n", small, Status::Ok, 1},
        {"99 tracks", tracks(99), small, Status::Ok, 99},
        {"100 tracks", tracks(100), small, Status::TooManyTracks, 100},
        {"missing data file", tracks(2), {}, Status::MissingFile, 2},
        {"data file larger than a disc", tracks(2), {{"disc.bin", 2'000'000'000}}, Status::HugeFile, 2},
        {"empty", "", small, Status::NoTracks, 0},
        {"a file and no track", "FILE \"disc.bin\" BINARY\n", small, Status::NoTracks, 0},
        {"track before any file", "TRACK 01 AUDIO\nFILE \"disc.bin\" BINARY\n", small, Status::Unreadable, 0},
        {"unterminated quote", "FILE \"disc.bin BINARY\nTRACK 01 AUDIO\n", small, Status::Unreadable, 0},
        {"binary bytes", std::string("FILE \"disc.bin\" BINARY\n\0\x01\x02", 27), small, Status::Unreadable,
         0},
        {"cut off in a track line", "FILE \"disc.bin\" BINARY\n  TRACK 01 AU", small, Status::Ok, 0},
        {"not a sheet at all", "just some words\nand more", small, Status::NoTracks, 0},
    };
    for (const Case& c : cases) {
        const auto r = check(c.text, c.files);
        EXPECT_EQ(r.status, c.status) << c.what;
        // Track counts are compared only for accepted sheets.
        if (c.status == Status::Ok) {
            EXPECT_EQ(r.audioTracks, c.audio) << c.what;
        }
    }
}

TEST(DiscImageCheck, OversizedSheetIsNotRead) {
    std::string text = tracks(1);
    // Padding a valid sheet with kMaxSheetBytes spaces pushes it past the limit, so it is refused
    // unread even though its content is fine.
    text.append(DiscImageCheck::kMaxSheetBytes, ' ');
    EXPECT_EQ(check(text, {{"disc.bin", 100}}).status, Status::Unreadable);
}

// The message names the file recorded in the result, not the sheet path passed in; an Ok result
// gives an empty message.
TEST(DiscImageCheck, MessagesNameTheFile) {
    DiscImageCheck::Result r;
    r.status = Status::MissingFile;
    r.file = "gone.bin";
    EXPECT_EQ(DiscImageCheck::Message(r, "/x/a.cue"), "The disc image names gone.bin, which is missing.");
    r.status = Status::HugeFile;
    EXPECT_EQ(DiscImageCheck::Message(r, "/x/a.cue"),
              "The disc image names gone.bin, which is larger than any CD.");
    r.status = Status::Ok;
    EXPECT_EQ(DiscImageCheck::Message(r, "/x/a.cue"), "");
}

// The .cue extension matches in any letter case; a bare "cue" without a dot does not.
TEST(DiscImageCheck, SheetPathsByExtension) {
    EXPECT_TRUE(DiscImageCheck::IsSheetPath("/discs/a.cue"));
    EXPECT_TRUE(DiscImageCheck::IsSheetPath("A.CUE"));
    EXPECT_FALSE(DiscImageCheck::IsSheetPath("/dev/sr0"));
    EXPECT_FALSE(DiscImageCheck::IsSheetPath("cue"));
}

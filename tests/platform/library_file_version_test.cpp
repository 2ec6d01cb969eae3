/*
 * Checks LibraryFileVersion's ways of finding a shared library's version. TaggedVersion takes the
 * dotted number after a tag in raw bytes. NameVersion takes the number after the last ".so." in a
 * file name. Read applies both to a file: a version after a tag comes first, then the real file
 * name's number, then "Unknown" for anything present that gives neither, and "" when nothing is
 * there. Locate finds a library by name through LD_LIBRARY_PATH or given directories. Each fixture
 * test writes its files into a fresh mkdtemp directory.
 */
#include "platform/library_file_version.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

using myravia::LibraryFileVersion;
using namespace std::string_view_literals;
namespace fs = std::filesystem;

namespace {

// Eight bytes with an embedded NUL, hence the explicit length. Files starting with them are
// searched for tags, while files without them give "Unknown".
const std::string kElf(
    "\x7f"
    "ELF\x02\x01\x01\0",
    8);

class LibraryFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/libversionXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Tags are tried in the order "mpv " then "Lavf".
    std::string Read(const std::string& path) { return LibraryFileVersion::Read(path, {"mpv ", "Lavf"}); }

    std::string dir;
};

}  // namespace

// A leading 'v' is skipped, and the number stops at the first character that is not a digit or
// dot. A trailing dot is dropped, so "0.35." gives "0.35". A lone number such as "2" does not
// count as a version. An empty tag finds nothing.
TEST(LibraryFileVersion, VersionsAreTakenFromTheTextAfterATag) {
    const struct {
        std::string_view bytes;
        const char* tag;
        const char* version;
    } cases[] = {
        {"..mpv 0.35.1\0.."sv, "mpv ", "0.35.1"},
        {"mpv v0.36.0-dirty", "mpv ", "0.36.0"},
        {"mpv 0.37.0-git-1234abc", "mpv ", "0.37.0"},
        {"mpv 0.35.", "mpv ", "0.35"},
        // A format string or a lone number is not a version; a later one is.
        {"Lavf57.%d.%d\0Lavf59.27.100"sv, "Lavf", "59.27.100"},
        {"mpv 2 mpv abc mpv 1..2", "mpv ", ""},
        {"mpv", "mpv ", ""},
        {"", "mpv ", ""},
        {"mpv 1.2", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LibraryFileVersion::TaggedVersion(c.bytes, c.tag), c.version) << c.bytes;
    }
}

// Takes the digits and dots after the last ".so." ("libfoo.so.1.so.3." gives "3"). The result is
// capped at 32 characters, cut at a dot: 10 + 1 + 10 + 1 + 10 = 32, and the fourth group would go
// past it.
TEST(LibraryFileVersion, FileNamesGiveTheirNumbers) {
    const struct {
        const char* name;
        const char* version;
    } cases[] = {
        {"libavformat.so.59.27.100", "59.27.100"},
        {"libmpv.so.2.0.0", "2.0.0"},
        {"libmpv.so.2", "2"},
        {"libmpv.so", ""},
        {"libmpv.so.x", ""},
        {"libfoo.so.1.so.3.", "3"},
        // No file name carries a version of more than 32 characters.
        {"libfoo.so.1234567890.1234567890.1234567890.1234567890", "1234567890.1234567890.1234567890"},
    };
    for (const auto& c : cases) EXPECT_EQ(LibraryFileVersion::NameVersion(c.name), c.version) << c.name;
}

TEST_F(LibraryFiles, WhatIsNotALibraryFileIsUnknownAndNothingIsNotInstalled) {
    const std::string fifo = dir + "/libfifo.so.1";
    // Opening a FIFO for reading would block without a writer; the case expects "Unknown" at once.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir + "/libdir.so.4.5");
    const struct {
        std::string path;
        const char* version;
    } cases[] = {
        {dir + "/missing.so.1", ""},
        {dir + "/missing/below.so.1", ""},
        {"", ""},
        {dir + "/libdir.so.4.5", "Unknown"},
        {fifo, "Unknown"},  // never waits for a writer
        {"/dev/null", "Unknown"},
        {Write("libtext.so.1.2", "mpv 0.35.1 in a text file"), "Unknown"},
        {Write("libempty.so.1.2", ""), "Unknown"},
        {Write("libcut.so.1.2",
               "\x7f"
               "E"),
         "Unknown"},
        {Write("libplain.so", kElf + "no version here"), "Unknown"},
        {Write("libtagged.so", kElf + std::string(100, '\0') + "mpv 0.35.1"), "0.35.1"},
        {Write("libnamed.so.7.1", kElf + "Lavf57.%d"), "7.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(Read(c.path), c.version) << c.path;
}

TEST_F(LibraryFiles, ATagIsFoundAcrossReadsAndTheFirstTagWins) {
    // Larger than one read: wherever the first read ends - before, inside
    // or after the tag or its numbers - the whole version is found.
    for (std::size_t at = (1u << 20) - 16; at < (1u << 20) + 64; ++at) {
        std::string bytes = kElf + std::string(at - kElf.size(), 'x') + "mpv 1.2.345";
        // The Lavf version further on must not replace the mpv one found first.
        bytes += std::string(1u << 20, 'y') + "Lavf60.3.100";
        EXPECT_EQ(Read(Write("libbig" + std::to_string(at) + ".so.9", bytes)), "1.2.345") << at;
    }
    // A file ending just after a version that falls where a read ends.
    for (std::size_t size = (1u << 20) + 30; size < (1u << 20) + 50; ++size) {
        const std::string tail = "mpv 7.8.9";
        // Sizes from 30 to 49 bytes past the mark put the file's end right after "7.8.9", wherever
        // the read boundary falls.
        const std::string bytes = kElf + std::string(size - kElf.size() - tail.size(), 'x') + tail;
        EXPECT_EQ(Read(Write("libend" + std::to_string(size) + ".so", bytes)), "7.8.9") << size;
    }
    // A file changed since it was read is read again.
    const std::string changing = Write("libchanging.so", kElf + "mpv 1.0.0");
    EXPECT_EQ(Read(changing), "1.0.0");
    // The new content is longer, and the second Read must return the new version rather than the
    // first result.
    Write("libchanging.so", kElf + "mpv 1.0.10");
    EXPECT_EQ(Read(changing), "1.0.10");
    // Only the later tag present, deep in the file.
    EXPECT_EQ(Read(Write("libdeep.so.9", kElf + std::string(3u << 20, 'z') + "Lavf60.3.100")), "60.3.100");
}

TEST_F(LibraryFiles, LinksAreFollowedToTheRealFileName) {
    const std::string real = Write("libfoo.so.3.4.5", kElf + "nothing tagged");
    fs::create_symlink(real, dir + "/libfoo.so.3");
    // The link's own name gives only "3"; the expected "3.4.5" comes from the file the link points
    // to.
    EXPECT_EQ(Read(dir + "/libfoo.so.3"), "3.4.5");
    // Found the way the dynamic linker would, through LD_LIBRARY_PATH.
    const char* old = std::getenv("LD_LIBRARY_PATH");
    // The variable's old value is saved so it can be restored after the Locate checks.
    const std::string saved = old ? old : "";
    ::setenv("LD_LIBRARY_PATH", ("/nonexistent::" + dir).c_str(), 1);
    // The empty entry and the missing directory in LD_LIBRARY_PATH are passed over.
    EXPECT_EQ(LibraryFileVersion::Locate("libfoo.so.3", {}), real);
    EXPECT_EQ(LibraryFileVersion::Locate("libnone.so.3", {}), "");
    // A name containing a path is refused, even though it would reach libfoo.so.3 from dir/x.
    EXPECT_EQ(LibraryFileVersion::Locate("../libfoo.so.3", {dir + "/x"}), "");
    if (old) ::setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
    else
        ::unsetenv("LD_LIBRARY_PATH");
    // With the variable restored, the given directories are searched in order and the missing one
    // is skipped.
    EXPECT_EQ(LibraryFileVersion::Locate("libfoo.so.3", {"/nonexistent", dir}), real);
}

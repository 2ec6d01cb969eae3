/*
 * Tests FileProperties, which turns a media entry plus file-system facts into the display texts of
 * a properties sheet. The text helpers are checked alone: CleanText checks UTF-8, turns tabs and
 * newlines into spaces and cuts long text, SafeExtension strips characters and caps length, and
 * FormatLength and FormatDate render seconds and times. Fill is checked with a CountingReader in
 * place of the header reader, so each case shows how many header reads an entry caused and whether
 * the entry's or the header's values won. A local entry is described from Stat of its path, which
 * is taken after the path may have changed.
 */
#include "library/file_properties.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace myravia {
namespace {

namespace fs = std::filesystem;

// Answers fixed header facts and counts the files it was asked about.
struct CountingReader : MetadataReader {
    // The value copied into the caller's metadata, but only when ok is true.
    MediaMetadata answer;
    bool ok = true;
    int asked = 0;
    // Counts every call, failed or not, and returns ok, so a test can make the header read fail.
    bool read(const std::string&, MediaMetadata& out) override {
        ++asked;
        if (ok) out = answer;
        return ok;
    }
};

class FilePropertiesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per process, created for each test and removed in TearDown, so tests in one
        // process reuse the path one after another.
        dir = fs::temp_directory_path() / ("myravia_props_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string make(const std::string& name, const std::string& bytes) {
        const fs::path p = dir / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path dir;
};

TEST(FilePropertiesText, CleanText) {
    // 2000 ASCII bytes are cut to the first 512, followed by "...".
    const std::string longAscii(2000, 'a');
    // 400 three-byte signs make 1200 bytes. Byte 512 would fall inside the 171st sign, so the cut
    // keeps 510 bytes, which is 170 whole signs.
    const std::string longEuro = [] {
        std::string s;
        for (int i = 0; i < 400; ++i) s += "\xE2\x82\xAC";  // 3 bytes each
        return s;
    }();
    // An empty input stays empty, and any invalid sequence anywhere turns the whole text into
    // "Unknown".
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"Vantrel", "Vantrel"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"tab\there\nnew", "tab here new"},
        {"bad \xFF byte", "Unknown"},
        {"cut \xC3", "Unknown"},          // truncated sequence
        {"\xC0\xAF", "Unknown"},          // over-long form of "/"
        {"\xED\xA0\x80", "Unknown"},      // a surrogate
        {"\xF4\x90\x80\x80", "Unknown"},  // past the last code point
        {longAscii, std::string(512, 'a') + "..."},
        // Cut at a character boundary, never inside the euro sign.
        {longEuro, longEuro.substr(0, 510) + "..."},
        // A bad byte far past the cut still makes the text unknown.
        {longAscii + "\xFF", "Unknown"},
    };
    // Only the first 40 bytes go into the trace, so the long cases don't flood failure output.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.substr(0, 40));
        EXPECT_EQ(FileProperties::CleanText(c.in), c.out);
    }
}

TEST(FilePropertiesText, ExtensionsLengthsAndDates) {
    const struct {
        const char* in;
        const char* out;
    } extensions[] = {{"asf", "asf"},   {"MP3", "MP3"}, {"../../etc/x", "etcx"},
                      {"a b;c", "abc"}, {"", ""},       {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"}};
    // In these cases only letters survive ("a b;c" becomes "abc", the path pieces become "etcx"),
    // and 26 letters are cut to 16.
    for (const auto& c : extensions) EXPECT_EQ(FileProperties::SafeExtension(c.in), c.out) << c.in;

    const struct {
        std::int32_t seconds;
        const char* out;
    } lengths[] = {{0, ""}, {-5, ""}, {59, "0:59"}, {61, "1:01"}, {3600, "1:00:00"}, {3725, "1:02:05"}};
    // Zero and negative lengths give no text. Under an hour the form is m:ss. From an hour up it
    // is h:mm:ss: 3725 is 1 hour, 2 minutes and 5 seconds, so "1:02:05".
    for (const auto& c : lengths) EXPECT_EQ(FileProperties::FormatLength(c.seconds), c.out) << c.seconds;

    // TZ is forced to UTC so these timestamps give the same day on any machine. The old value, or
    // its absence, is put back afterwards because EXPECT failures don't stop the test.
    const char* oldTz = std::getenv("TZ");
    const std::string saved = oldTz ? oldTz : "";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    const struct {
        std::time_t when;
        const char* out;
    } dates[] = {{0, "Thursday, January 01, 1970"},
                 {951782400, "Tuesday, February 29, 2000"},
                 {1797033600, "Saturday, December 12, 2026"}};
    for (const auto& c : dates) EXPECT_EQ(FileProperties::FormatDate(c.when), c.out) << c.when;
    if (oldTz) ::setenv("TZ", saved.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST_F(FilePropertiesFixture, LocalFilesUrlsAndOtherEntries) {
    const std::string song = make("song.mp3", std::string(1234, 'x'));
    const std::string hidden = make(".quiet.wma", "abc");
    const std::string fifo = (dir / "pipe.mp3").string();
    // A named pipe: a path that exists but is no regular file.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Entries made while these were files; since then one became a folder
    // and one was deleted.
    const std::string folder = make("album.mp3", "x");
    const std::string gone = make("gone.mp3", "x");
    // These entries are created while both paths are still regular files. The folder swap and the
    // deletion afterwards mean Stat sees a different state from the one the entries were made
    // with.
    auto folderEntry = MediaEntry::Create(folder);
    auto goneEntry = MediaEntry::Create(gone);
    fs::remove(folder);
    fs::create_directories(folder);
    fs::remove(gone);

    CountingReader reader;
    reader.answer.length = 185;
    reader.answer.bitrate = 128;
    reader.answer.author = "Header Author";
    reader.answer.copyright = "Header \xFF Copyright";

    const struct {
        std::string file;
        const char* problem;
        const char* size;
        const char* attributes;
        const char* author;
        const char* copyright;
        const char* length;
        int probes;  // header reads this entry asked for
    } cases[] = {
        {song, "", "1234 bytes", "", "Header Author", "Unknown", "3:05", 1},
        {hidden, "", "3 bytes", "Hidden", "Header Author", "Unknown", "3:05", 1},
        // Never opened: a FIFO would wait for a writer, a folder is no media.
        {fifo, FileProperties::kNotAFile, "", "", "", "", "", 0},
        {folder, FileProperties::kNotAFile, "", "", "", "", "", 0},
        {gone, FileProperties::kNotFound, "", "", "", "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        reader.asked = 0;
        // The folder and gone cases use copies of the entries made earlier, which carry the
        // local-file flag from when the paths were files; the other cases create their entry now.
        auto entry = c.file == folder ? folderEntry->Copy()
                     : c.file == gone ? goneEntry->Copy()
                                      : MediaEntry::Create(c.file);
        ASSERT_TRUE(entry->flags & MediaEntry::kLocalFile);
        const auto t = FileProperties::Fill(*entry, FileProperties::Stat(c.file), &reader);
        EXPECT_EQ(t.kind, FileProperties::Kind::LocalFile);
        EXPECT_EQ(t.problem, c.problem);
        EXPECT_EQ(t.name, fs::path(c.file).filename().string());
        EXPECT_EQ(t.location, dir.string());
        EXPECT_EQ(t.size, c.size);
        EXPECT_EQ(t.attributes, c.attributes);
        EXPECT_EQ(t.author, c.author);
        EXPECT_EQ(t.copyright, c.copyright);
        EXPECT_EQ(t.length, c.length);
        EXPECT_EQ(reader.asked, c.probes);
        // A modified date appears exactly when the file was probed, and not for pipes, folders or
        // missing files.
        EXPECT_EQ(t.modified.empty(), c.probes == 0);
    }
}

TEST_F(FilePropertiesFixture, EntryTagsWinAndAFailedProbeKeepsThem) {
    const std::string song = make("tagged.mp3", "xyz");
    auto entry = MediaEntry::Create(song);
    entry->author = "Entry Author";
    // 3000 characters are cut to 512 plus "...". Length 42 formats as "0:42".
    entry->copyright = std::string(3000, 'c');
    entry->length = 42;
    CountingReader reader;
    reader.ok = false;
    const auto t = FileProperties::Fill(*entry, FileProperties::Stat(song), &reader);
    EXPECT_EQ(reader.asked, 1);
    EXPECT_EQ(t.author, "Entry Author");
    EXPECT_EQ(t.copyright, std::string(512, 'c') + "...");
    EXPECT_EQ(t.length, "0:42");
    EXPECT_EQ(t.bitrate, "");
    // No reader at all (the media module is missing): the file facts still show.
    const auto bare = FileProperties::Fill(*entry, FileProperties::Stat(song), nullptr);
    EXPECT_EQ(bare.size, "3 bytes");
}

TEST_F(FilePropertiesFixture, ReadOnlyFile) {
    // Root ignores the owner-read-only mode, so the test has nothing to check under it.
    if (::geteuid() == 0) GTEST_SKIP() << "root can write any file";
    const std::string song = make("locked.mp3", "x");
    fs::permissions(song, fs::perms::owner_read);
    auto entry = MediaEntry::Create(song);
    EXPECT_EQ(FileProperties::Fill(*entry, FileProperties::Stat(song), nullptr).attributes, "Read-only");
}

TEST(FilePropertiesEntries, UrlsAndOthersAreNeverProbed) {
    CountingReader reader;
    auto url = MediaEntry::Create("http://example.test/show/clip.asf");
    ASSERT_TRUE(url->flags & MediaEntry::kUrl);
    // A URL gets empty file facts, since there is nothing local to stat.
    const auto t = FileProperties::Fill(*url, FileProperties::FileFacts{}, &reader);
    EXPECT_EQ(t.kind, FileProperties::Kind::Url);
    EXPECT_EQ(t.name, "clip.asf");
    // The location is the URL up to its last slash, without the slash; the name is what follows
    // it.
    EXPECT_EQ(t.location, "http://example.test/show");
    EXPECT_EQ(t.typeExtension, "asf");
    EXPECT_EQ(t.problem, "");
    EXPECT_TRUE(t.size.empty() && t.modified.empty() && t.attributes.empty());

    // "Track01" is neither a path nor a URL, so it is of the Other kind with no name or location.
    auto track = MediaEntry::Create("Track01");
    const auto other = FileProperties::Fill(*track, FileProperties::FileFacts{}, &reader);
    EXPECT_EQ(other.kind, FileProperties::Kind::Other);
    EXPECT_TRUE(other.name.empty() && other.location.empty());
    // Neither the URL nor the track caused a header read.
    EXPECT_EQ(reader.asked, 0);
}

}  // namespace
}  // namespace myravia

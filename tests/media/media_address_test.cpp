// The one gate every address passes before anything opens it.
#include "media/media_address.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using myravia::AddressKind;
using myravia::AddressOrigin;
using myravia::MediaAddress;

namespace {

// Returns the working directory, or an empty string if getcwd fails, which the callers assert
// against.
std::string Cwd() {
    char here[4096];
    return ::getcwd(here, sizeof here) ? std::string(here) : std::string();
}

}  // namespace

// Every address is parsed as coming from a local document. A refusal must fill why, and an
// admitted address must carry the expected kind and target.
TEST(MediaAddress, StreamingProtocolsAndLocalFilesPassEveryOtherSchemeIsRefused) {
    struct Case {
        const char* address;
        bool admitted;
        AddressKind kind;
        const char* target;  // nullptr: the address itself
    };
    // A null target means Target must equal the input text exactly, and the kind column is not
    // checked for refused rows. Paths are normalized: "/home/user/../user/./clip.mp4" becomes
    // "/home/user/clip.mp4". In file: addresses, percent escapes are decoded before that, so
    // "a%2F..%2F..%2Fetc" under /tmp reaches "/etc". cdda takes nothing or a track number, so a
    // path after it is refused.
    const Case cases[] = {
        {"/home/user/clip.mp4", true, AddressKind::LocalFile, nullptr},
        {"/home/user/../user/./clip.mp4", true, AddressKind::LocalFile, "/home/user/clip.mp4"},
        {"http://example.test/a.mp3", true, AddressKind::Http, nullptr},
        {"HTTPS://example.test/a.mp3", true, AddressKind::Https, nullptr},
        {"mms://example.test/live", true, AddressKind::Mms, nullptr},
        {"mmsh://example.test/live", true, AddressKind::Mms, nullptr},
        {"mmst://example.test/live", true, AddressKind::Mms, nullptr},
        {"rtsp://example.test:554/live", true, AddressKind::Rtsp, nullptr},
        {"rtmp://example.test/app/live", true, AddressKind::Rtmp, nullptr},
        {"ftp://example.test/a.mp3", true, AddressKind::Ftp, nullptr},
        {"cdda://", true, AddressKind::Cdda, nullptr},
        {"cdda://3", true, AddressKind::Cdda, nullptr},
        // file: addresses are decoded into the path they name.
        {"file:///tmp/a%20b.wav", true, AddressKind::LocalFile, "/tmp/a b.wav"},
        {"FILE://localhost/tmp/x.mp3", true, AddressKind::LocalFile, "/tmp/x.mp3"},
        {"file:/tmp/x.mp3", true, AddressKind::LocalFile, "/tmp/x.mp3"},
        {"file:///tmp/x.mp3?q#f", true, AddressKind::LocalFile, "/tmp/x.mp3"},
        {"file:///tmp/a%2F..%2F..%2Fetc", true, AddressKind::LocalFile, "/etc"},
        // The playback library's own protocols, however they are wrapped.
        {"file://av://lavfi:sine=d=1,ametadata=mode=print:file=/tmp/victim", false, AddressKind::LocalFile,
         nullptr},
        {"file://av:/lavfi", false, AddressKind::LocalFile, nullptr},
        {"av://lavfi:sine", false, AddressKind::LocalFile, nullptr},
        {"lavfi://sine", false, AddressKind::LocalFile, nullptr},
        {"lavfi:[sine]", false, AddressKind::LocalFile, nullptr},
        {"edl://clip.mp4,0,5;clip.mp4,9,1", false, AddressKind::LocalFile, nullptr},
        {"fd://0", false, AddressKind::LocalFile, nullptr},
        {"fdclose://3", false, AddressKind::LocalFile, nullptr},
        {"memory://bytes", false, AddressKind::LocalFile, nullptr},
        {"appending://clip.mp4", false, AddressKind::LocalFile, nullptr},
        {"slice://0-10@clip.mp4", false, AddressKind::LocalFile, nullptr},
        {"null://", false, AddressKind::LocalFile, nullptr},
        {"mf://*.png", false, AddressKind::LocalFile, nullptr},
        {"cdda:///home/user/secret", false, AddressKind::LocalFile, nullptr},
        {"cdda://1:8/dev/sda", false, AddressKind::LocalFile, nullptr},
        // Malformed or hidden.
        {"http:clip.mp4", false, AddressKind::LocalFile, nullptr},
        {"http://", false, AddressKind::LocalFile, nullptr},
        {"http:///path", false, AddressKind::LocalFile, nullptr},
        {"file://server/share/a.mp3", false, AddressKind::LocalFile, nullptr},
        {"file:relative.mp3", false, AddressKind::LocalFile, nullptr},
        {"file:///tmp/a%0Ab", false, AddressKind::LocalFile, nullptr},
        {"file:///tmp/a%00b", false, AddressKind::LocalFile, nullptr},
        {"file:///tmp/a%4", false, AddressKind::LocalFile, nullptr},
        {"file:///tmp/a%zz", false, AddressKind::LocalFile, nullptr},
        {"http://example.test/a\nb.mp3", false, AddressKind::LocalFile, nullptr},
        {"/tmp/a\rb.mp3", false, AddressKind::LocalFile, nullptr},
        {"/tmp/a\x7f.mp3", false, AddressKind::LocalFile, nullptr},
        {"", false, AddressKind::LocalFile, nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto gated = MediaAddress::Parse(c.address, AddressOrigin::LocalDocument, &why);
        // ASSERT rather than EXPECT, so a wrong admission stops the test before gated is
        // dereferenced.
        ASSERT_EQ(gated.has_value(), c.admitted) << c.address;
        // Refused rows have nothing more to check than a non-empty reason.
        if (!gated) {
            EXPECT_FALSE(why.empty()) << c.address;
            continue;
        }
        EXPECT_EQ(gated->Kind(), c.kind) << c.address;
        EXPECT_EQ(gated->Target(), c.target ? std::string(c.target) : std::string(c.address)) << c.address;
    }
}

// From a network document only network schemes pass; plain paths, relative paths, file: and cdda
// addresses are refused with a reason.
TEST(MediaAddress, ANetworkDocumentReachesOnlyTheNetwork) {
    struct Case {
        const char* address;
        bool admitted;
    };
    const Case cases[] = {
        {"http://example.test/a.mp3", true}, {"rtsp://example.test/live", true}, {"/etc/passwd", false},
        {"relative/clip.mp3", false},        {"file:///etc/passwd", false},      {"cdda://1", false},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(MediaAddress::Parse(c.address, AddressOrigin::NetworkDocument, &why).has_value(),
                  c.admitted)
            << c.address;
        if (!c.admitted) {
            EXPECT_FALSE(why.empty());
        }
        // The same address from the user or a local document is a file here.
        EXPECT_TRUE(MediaAddress::Parse(c.address, AddressOrigin::User).has_value()) << c.address;
    }
}

// Relative text is joined to the working directory, so a name like "-" or "--vo=x" reaches the
// player as a path beginning with '/', never as an option. "../up.mp3" drops the last directory of
// the working path.
TEST(MediaAddress, LocalPathsComeOutAbsoluteSoNoNameReadsAsAProtocol) {
    const std::string here = Cwd();
    ASSERT_FALSE(here.empty());
    struct Case {
        const char* address;
        std::string target;
    };
    const Case cases[] = {
        {"relative/clip.mp3", here + "/relative/clip.mp3"},
        {"-", here + "/-"},  // never standard input
        {"--vo=x", here + "/--vo=x"},
        {"../up.mp3", here.substr(0, here.rfind('/')) + "/up.mp3"},
    };
    for (const Case& c : cases) {
        const auto gated = MediaAddress::Parse(c.address, AddressOrigin::User);
        ASSERT_TRUE(gated) << c.address;
        EXPECT_EQ(gated->Target(), c.target) << c.address;
        // The first character is '/' in every case, which is what keeps the name from reading as a
        // protocol.
        EXPECT_EQ(gated->Target().front(), '/');
    }
}

// A colon that is no known scheme passes only while a file by that name exists, and then comes out
// as an absolute path in the temporary directory; once the file is removed, the same text is
// refused.
TEST(MediaAddress, AnExistingFileWhoseNameLooksLikeASchemeOpens) {
    const std::string before = Cwd();
    // Relative names resolve against the working directory, so the test works inside the temporary
    // directory and returns to the saved one at the end.
    ASSERT_EQ(::chdir(testing::TempDir().c_str()), 0);
    { std::ofstream("track:1.mp3") << "x"; }
    const auto gated = MediaAddress::Parse("track:1.mp3", AddressOrigin::User);
    ASSERT_TRUE(gated);
    EXPECT_EQ(gated->Target(), Cwd() + "/track:1.mp3");
    std::remove("track:1.mp3");
    EXPECT_FALSE(MediaAddress::Parse("track:1.mp3", AddressOrigin::User));
    // A name with "://" is never a file name here, whatever exists.
    EXPECT_FALSE(MediaAddress::Parse("av://x", AddressOrigin::User));
    ASSERT_EQ(::chdir(before.c_str()), 0);
}

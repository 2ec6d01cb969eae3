// The CD database client's guards on what comes in: the server setting, the
// texts a server sends, and servers that answer wrongly, never stop or never
// answer.
#include "platform/cddb_client.h"

#include <gtest/gtest.h>

#include "support/fake_http_server.h"

#include <QTcpServer>

#include <atomic>
#include <string>
#include <thread>

namespace myravia {
namespace {

// A strict checker used to judge cleanText's output. The lead byte chooses the length: below 0x80
// one byte, 0xC2 to 0xDF two, 0xE0 to 0xEF three, 0xF0 to 0xF4 four. Any other lead, including a
// stray 0x80 to 0xBF byte, gives 0 and fails. Each following byte must have its top two bits equal
// to 10. For example, "\xC3\xA9" has length 2 and 0xA9 & 0xC0 == 0x80, so it passes.
bool validUtf8(const std::string& s) {
    // A strict decoder: the cleaned text must pass it whole.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t len = b < 0x80                 ? 1
                                : b >= 0xC2 && b <= 0xDF ? 2
                                : b >= 0xE0 && b <= 0xEF ? 3
                                : b >= 0xF0 && b <= 0xF4 ? 4
                                                         : 0;
        // A lead byte with fewer bytes left than its length needs fails, so a sequence cut short
        // at the end is caught.
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        // One-byte control codes fail as well, so cleaned text may hold no tab, CR, LF or NUL.
        if (len == 1 && (b < 0x20 || b == 0x7F)) return false;
        i += len;
    }
    return true;
}

TEST(CddbAddress, OnlyPlainHttpAddressesAreServers) {
    struct Case {
        const char* address;
        bool ok;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://gnudb.gnudb.org/~cddb/cddb.cgi", true, "gnudb.gnudb.org", 80, "/~cddb/cddb.cgi"},
        {"HTTP://127.0.0.1:8880/~cddb/cddb.cgi", true, "127.0.0.1", 8880, "/~cddb/cddb.cgi"},
        {"http://host:65535/", true, "host", 65535, "/"},
        {"", false, "", 0, ""},
        {"gnudb.gnudb.org/~cddb/cddb.cgi", false, "", 0, ""},
        {"https://gnudb.gnudb.org/~cddb/cddb.cgi", false, "", 0, ""},
        {"ftp://host/x", false, "", 0, ""},
        {"http://host", false, "", 0, ""},   // no script path
        {"http://:80/x", false, "", 0, ""},  // no host
        {"http://host:0/x", false, "", 0, ""},
        {"http://host:65536/x", false, "", 0, ""},
        {"http://host:8o/x", false, "", 0, ""},
        {"http://host:/x", false, "", 0, ""},
        {"http://user@host/x", false, "", 0, ""},  // credentials in the clear
        {"http://ho st/x", false, "", 0, ""},
        {"http://-host/x", false, "", 0, ""},
        {"http://host/a b", false, "", 0, ""},  // would split the request line
        {"http://host/x\r\nHost: evil", false, "", 0, ""},
        {"http://host/x?cmd=quit", false, "", 0, ""},  // the client adds its own query
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto server = CddbClient::parseAddress(c.address);
        ASSERT_EQ(server.has_value(), c.ok);
        // A refused address carries no fields to compare.
        if (!c.ok) continue;
        EXPECT_EQ(server->host, c.host);
        EXPECT_EQ(server->port, c.port);
        EXPECT_EQ(server->path, c.path);
    }
}

// cleanText cases. Edge whitespace is trimmed. Each byte that does not start or finish a valid
// sequence becomes the same three-byte sequence: the overlong pair gives two copies and the cut
// two-byte tail gives two. CR, LF and NUL each become one space, so "\r\n" leaves two spaces. The
// C1 control is dropped entirely.
TEST(CddbText, CleansWhatAServerSends) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"Plain title", "Plain title"},
        {"  padded\t", "padded"},
        {"Caf\xC3\xA9 \xE2\x99\xAB", "Caf\xC3\xA9 \xE2\x99\xAB"},  // good UTF-8 stays
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"\xC0\xAF slash", "\xEF\xBF\xBD\xEF\xBF\xBD slash"},      // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a lone surrogate
        {"cut \xE2\x99", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},          // sequence cut short
        {"line\r\nbreak", "line  break"},
        {std::string("nul\0inside", 10), "nul inside"},
        {"\xC2\x85next line", "next line"},  // C1 control
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(CddbClient::cleanText(c.in), c.out);
    }
}

TEST(CddbText, LongTextIsCutOnACharacterBoundary) {
    // 200 two-byte letters: 400 bytes, cut to at most 256 without halving one.
    std::string longText;
    for (int i = 0; i < 200; ++i) longText += "\xC3\xA9";
    // 400 bytes with an even boundary everywhere, so the cut lands exactly at 256.
    const std::string even = CddbClient::cleanText(longText);
    EXPECT_EQ(even.size(), 256u);
    EXPECT_TRUE(validUtf8(even));
    // The leading "x" shifts every pair by one byte. The pair starting at byte 255 would end at
    // byte 256, past the limit, so it is dropped whole and 255 bytes remain.
    const std::string odd = CddbClient::cleanText("x" + longText);
    EXPECT_EQ(odd.size(), 255u);
    EXPECT_TRUE(validUtf8(odd));
}

// Every byte value 0 to 255, fed from starts 0, 17, ..., 255 so that each slice begins at a
// different byte. The limit of 1000 keeps length cutting out of play, so only the replacement of
// bad bytes is tested.
TEST(CddbText, EveryByteValueGivesValidText) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (std::size_t start = 0; start < all.size(); start += 17) {
        const std::string cleaned = CddbClient::cleanText(std::string_view(all).substr(start), 1000);
        EXPECT_TRUE(validUtf8(cleaned)) << "from byte " << start;
    }
}

using myravia::test::FakeHttpServer;
using namespace std::chrono_literals;

// Three tracks with the 600-second length used below: the query sends the id, the count 3, the
// three offsets and 600.
const std::vector<int> kOffsets{150, 15000, 30000};
// The category and id are what a read asks for; the empty artist and title are not used by read.
const CddbMatch kMatch{"rock", "08025603", "", ""};

CddbServer serverAt(int port) { return {"127.0.0.1", port, "/~cddb/cddb.cgi"}; }
// A deadline measured on the client's own clock, this many milliseconds from now.
CddbClient::Clock::time_point in(std::chrono::milliseconds ms) { return CddbClient::Clock::now() + ms; }

TEST(CddbClient, AsksWithTheDiscIdTheTableAndAGreetingThatNamesOnlyTheProgram) {
    FakeHttpServer server("200 rock 08025603 The Hollow Pines / Night Songs\r\n");
    CddbClient client(serverAt(server.port()), "Myravia", "9.8.7");
    std::vector<CddbMatch> matches;
    CddbError error;
    ASSERT_TRUE(client.query(kOffsets, 600, matches, error, in(10s))) << error.text;
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_EQ(matches[0].artist, "The Hollow Pines");
    EXPECT_EQ(matches[0].title, "Night Songs");
    // rfind(..., 0) == 0 checks the request starts with this line. The greeting carries only
    // "anonymous", "localhost", the program name and its version, followed by proto=6.
    EXPECT_EQ(server.lastRequest().rfind("GET /~cddb/cddb.cgi?cmd=cddb+query+08025603+3+150+15000+30000+600"
                                         "&hello=anonymous+localhost+Myravia+9.8.7&proto=6 HTTP/1.0\r\n",
                                         0),
              0u)
        << server.lastRequest();
    // Whatever a setting's version holds stays inside its form field.
    EXPECT_EQ(
        CddbClient(serverAt(80), "My App", "1&2=3").requestTarget("cddb read rock 08025603"),
        "/~cddb/cddb.cgi?cmd=cddb+read+rock+08025603&hello=anonymous+localhost+My+App+1%262%3D3&proto=6");
}

// Errors keep libcddb's numbers and words: the "CDDB" box shows them.
TEST(CddbClient, WhatGoesWrongIsSaidInLibcddbsWords) {
    // Listening and then closing leaves a loopback port with nobody behind it, for the "nobody
    // listening" case.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const int closedPort = closed.serverPort();
    closed.close();
    struct Case {
        const char* name;
        // Each failure is expected as a fixed pair of code and text. A chunked body is refused
        // with 11 even though its chunk holds a valid 202 answer. An HTTP 404 gives 5, not a
        // protocol fault.
        const char* answer;  // the whole HTTP answer; nullptr: nobody listens
        bool read;
        int code;
        const char* text;
    } cases[] = {
        {"nobody listening", nullptr, false, 7, "connection error"},
        {"nothing at all", "", false, 10, "unexpected end-of-file"},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n", false, 11, "invalid response data"},
        {"HTTP error", "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n", false, 5, "server error"},
        {"empty answer", "HTTP/1.0 200 OK\r\n\r\n", false, 11, "invalid response data"},
        {"chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n18\r\n202 No match\r\n\r\n0\r\n\r\n", false,
         11, "invalid response data"},
        {"no handshake", "HTTP/1.0 200 OK\r\n\r\n409 No handshake\r\n", false, 9, "not connected"},
        {"no such record", "HTTP/1.0 200 OK\r\n\r\n401 rock 08025603 No such CD entry.\r\n", true, 12,
         "disc not found"},
        {"record without tracks", "HTTP/1.0 200 OK\r\n\r\n210 rock 08025603\r\nDTITLE=A / B\r\n.\r\n", true,
         11, "invalid response data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<FakeHttpServer> server;
        if (c.answer)
            server = std::make_unique<FakeHttpServer>(QByteArray(), FakeHttpServer::Mode::Whole,
                                                      QByteArray(c.answer));
        // A case without an answer has no server, so the client is pointed at the closed port.
        CddbClient client(serverAt(server ? server->port() : closedPort), "Myravia", "1");
        CddbError error;
        bool ok = true;
        // 401 and a record without tracks are read answers, so those cases go through read. All
        // others go through query.
        if (c.read) {
            CddbDisc disc;
            ok = client.read(kMatch, disc, error, in(10s));
        } else {
            std::vector<CddbMatch> matches;
            ok = client.query(kOffsets, 600, matches, error, in(10s));
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(error.code, c.code);
        EXPECT_EQ(error.text, c.text);
    }
}

// A record without end, a server that goes silent after its headers, and one
// that sends a byte at a time: each read ends with its error, and the endless
// one is read no further than the client's limit.
TEST(CddbClient, AnswersWithoutEndEndTheCall) {
    // 64 KiB, passed as the client's fourth argument to cap how much of an answer it reads.
    constexpr std::size_t kLimit = 64 * 1024;
    const QByteArray record =
        "210 rock 08025603 CD database entry follows\r\n# Track frame offsets:\r\n#\t150\r\n"
        "DTITLE=A / B\r\n";
    struct Case {
        const char* name;
        FakeHttpServer::Mode mode;
        int code;
    } cases[] = {
        {"endless titles", FakeHttpServer::Mode::Endless, 2},       // internal buffer too small
        {"headers then silence", FakeHttpServer::Mode::Stall, 10},  // unexpected end-of-file
        {"a byte at a time", FakeHttpServer::Mode::Drip, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server("TTITLE0=" + QByteArray(60, 'y') + "\r\n", c.mode,
                              "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + record);
        CddbClient client(serverAt(server.port()), "Myravia", "1", kLimit);
        CddbDisc disc;
        CddbError error;
        EXPECT_FALSE(client.read(kMatch, disc, error, in(300ms)));
        EXPECT_EQ(error.code, c.code) << error.text;
        // A failed read leaves the disc without any track titles, including the TTITLE0 lines that
        // did arrive.
        EXPECT_TRUE(disc.trackTitles.empty());
    }
}

// No lock is held while an answer is awaited: a second call is answered while
// a first still waits for a server that says nothing.
TEST(CddbClient, ACallStuckOnOneServerHoldsUpNoOther) {
    // Accepts the request and says nothing until release() is called.
    FakeHttpServer stuck({}, FakeHttpServer::Mode::Stall);
    FakeHttpServer answering("202 No match for disc ID 08025603.\r\n");
    std::atomic<bool> firstDone{false};
    CddbError firstError;
    std::thread first([&] {
        CddbClient client(serverAt(stuck.port()), "Myravia", "1");
        std::vector<CddbMatch> matches;
        client.query(kOffsets, 600, matches, firstError, in(60s));
        firstDone = true;
    });
    while (stuck.requestCount() == 0) std::this_thread::sleep_for(5ms);

    CddbClient second(serverAt(answering.port()), "Myravia", "1");
    std::vector<CddbMatch> matches;
    CddbError error;
    EXPECT_TRUE(second.query(kOffsets, 600, matches, error, in(60s))) << error.text;
    EXPECT_TRUE(matches.empty());
    // Still false here, so the second call finished while the first was still waiting.
    EXPECT_FALSE(firstDone);

    stuck.release();  // the first now sees an empty answer
    first.join();
    // The released empty answer gives 11 (invalid response data) rather than a deadline error,
    // since the 60 s deadline has not passed.
    EXPECT_EQ(firstError.code, 11);
}

}  // namespace
}  // namespace myravia

// The CD database client's guards on what comes in: the server setting and
// the texts a server sends.
#include "platform/cddb_client.h"

#include <gtest/gtest.h>

#include <string>

namespace myravia {
namespace {

bool validUtf8(const std::string& s) {
    // A strict decoder: the cleaned text must pass it whole.
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t len = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                                : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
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
        {"http://host", false, "", 0, ""},               // no script path
        {"http://:80/x", false, "", 0, ""},              // no host
        {"http://host:0/x", false, "", 0, ""},
        {"http://host:65536/x", false, "", 0, ""},
        {"http://host:8o/x", false, "", 0, ""},
        {"http://host:/x", false, "", 0, ""},
        {"http://user@host/x", false, "", 0, ""},        // credentials in the clear
        {"http://ho st/x", false, "", 0, ""},
        {"http://-host/x", false, "", 0, ""},
        {"http://host/a b", false, "", 0, ""},           // would split the request line
        {"http://host/x\r\nHost: evil", false, "", 0, ""},
        {"http://host/x?cmd=quit", false, "", 0, ""},    // the client adds its own query
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const auto server = CddbClient::parseAddress(c.address);
        ASSERT_EQ(server.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(server->host, c.host);
        EXPECT_EQ(server->port, c.port);
        EXPECT_EQ(server->path, c.path);
    }
}

TEST(CddbText, CleansWhatAServerSends) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"Plain title", "Plain title"},
        {"  padded\t", "padded"},
        {"Caf\xC3\xA9 \xE2\x99\xAB", "Caf\xC3\xA9 \xE2\x99\xAB"},          // good UTF-8 stays
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},
        {"\xC0\xAF slash", "\xEF\xBF\xBD\xEF\xBF\xBD slash"},             // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},          // a lone surrogate
        {"cut \xE2\x99", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},                   // sequence cut short
        {"line\r\nbreak", "line  break"},
        {std::string("nul\0inside", 10), "nul inside"},
        {"\xC2\x85next line", "next line"},                                 // C1 control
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
    const std::string even = CddbClient::cleanText(longText);
    EXPECT_EQ(even.size(), 256u);
    EXPECT_TRUE(validUtf8(even));
    const std::string odd = CddbClient::cleanText("x" + longText);
    EXPECT_EQ(odd.size(), 255u);
    EXPECT_TRUE(validUtf8(odd));
}

TEST(CddbText, EveryByteValueGivesValidText) {
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    for (std::size_t start = 0; start < all.size(); start += 17) {
        const std::string cleaned = CddbClient::cleanText(std::string_view(all).substr(start), 1000);
        EXPECT_TRUE(validUtf8(cleaned)) << "from byte " << start;
    }
}

}  // namespace
}  // namespace myravia

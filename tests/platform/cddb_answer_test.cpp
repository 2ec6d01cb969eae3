// The CD database's answers read from their text: the three query answers,
// records, and answers that are cut short, hostile or no answer at all.
#include "platform/cddb_answer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace myravia {
namespace {

using F = CddbFault;

// Builds a read answer around body: a 210 status line, the xmcd header with one "#\t<offset>" line
// for each entry of offsets, the disc length and DISCID, then body exactly as given. With the
// default three offsets the table names three tracks, so the cases expect three track titles.
// Passing {} gives a header whose offset table is empty, which is the "no table of tracks" case.
std::string record(const std::string& body, const std::vector<int>& offsets = {150, 15000, 30000}) {
    std::string r =
        "210 rock 08025603 CD database entry follows (until terminating `.')\r\n# xmcd\r\n#\r\n"
        "# Track frame offsets:\r\n";
    // The tests expect the track count to come from these lines: kTitles plus a TTITLE3 against
    // the default three offsets is refused as a title beyond the table.
    for (int o : offsets) r += "#\t" + std::to_string(o) + "\r\n";
    r += "#\r\n# Disc length: 600 seconds\r\n#\r\nDISCID=08025603\r\n" + body;
    return r;
}

// Titles for tracks 0 to 2, one for each of record's three default offsets.
const std::string kTitles = "TTITLE0=Morning\r\nTTITLE1=Noon\r\nTTITLE2=Evening\r\n";

// ParseQuery cases. The 200 and 202 answers need no terminator, while 210 and 211 lists end at a
// "." line. An unknown category is expected to become "misc" and a mixed-case one lowercase. A
// seven-digit id is padded to eight ("0802560" becomes "00802560"). A title without " / " serves
// as both artist and title ("C" gives C|C). An inexact list cut short before its "." is still
// kept. 4xx and 5xx codes map to the listed faults.
TEST(CddbAnswer, QueryAnswers) {
    struct Case {
        const char* name;
        std::string text;
        F fault;
        // Each match is flattened to one string so a whole list is compared at once and a mismatch
        // prints readably.
        std::vector<std::string> matches;  // "category id artist|title"
    } cases[] = {
        {"one",
         "200 rock 08025603 The Hollow Pines / Night Songs\r\n",
         F::None,
         {"rock 08025603 The Hollow Pines|Night Songs"}},
        {"none", "202 No match for disc ID 08025603.\r\n", F::None, {}},
        {"exact list",
         "210 Found exact matches\r\nrock 08025603 A / B\r\njazz 08025603 C\r\n.\r\n",
         F::None,
         {"rock 08025603 A|B", "jazz 08025603 C|C"}},
        {"inexact list cut short",
         "211 Found inexact matches\r\nRock 0802560 A / B\r\n",
         F::None,
         {"rock 00802560 A|B"}},
        {"unknown category, lines ending in LF",
         "210 x\nPolka 1234abcd X / Y\n.\n",
         F::None,
         {"misc 1234abcd X|Y"}},
        {"what follows the end is not read",
         "211 x\r\nrock 08025603 A / B\r\n.\r\ngarbage\r\n",
         F::None,
         {"rock 08025603 A|B"}},
        {"empty list", "211 x\r\n.\r\n", F::InvalidResponse, {}},
        {"garbage entry", "210 x\r\nrock 08025603 A / B\r\ngarbage\r\n.\r\n", F::InvalidResponse, {}},
        {"id not hex", "200 rock 0802560z A\r\n", F::InvalidResponse, {}},
        {"id too long", "200 rock 108025603 A\r\n", F::InvalidResponse, {}},
        {"no title", "200 rock 08025603\r\n", F::InvalidResponse, {}},
        {"empty", "", F::InvalidResponse, {}},
        {"not the protocol", "this is not CDDB\r\n", F::InvalidResponse, {}},
        {"blank first line", "\r\n200 rock 08025603 A\r\n", F::InvalidResponse, {}},
        {"corrupt", "403 Database entry is corrupt\r\n", F::ServerError, {}},
        {"no handshake", "409 No handshake\r\n", F::NotConnected, {}},
        {"closing", "530 Server error, closing connection\r\n", F::NotConnected, {}},
        {"server error", "500 Internal server error\r\n", F::Unknown, {}},
        {"not found is no query answer", "401 not found\r\n", F::Unknown, {}},
        {"digits only start a code", "2x whatever\r\n", F::Unknown, {}},
        {"huge code", "2000000000000 x\r\n", F::Unknown, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded with a stale entry. Every case, failures included, expects exactly its listed
        // matches, so ParseQuery must clear the vector on every outcome.
        std::vector<CddbMatch> matches{{"stale", "00000000", "", ""}};
        EXPECT_EQ(CddbAnswer::ParseQuery(c.text, matches), c.fault);
        std::vector<std::string> got;
        for (const CddbMatch& m : matches)
            got.push_back(m.category + " " + m.discId + " " + m.artist + "|" + m.title);
        EXPECT_EQ(got, c.matches);
    }
}

// A list of 5000 entries. Only the first kMaxMatches are kept, and the answer is still F::None
// rather than a fault.
TEST(CddbAnswer, AListKeepsAtMostAHundredMatches) {
    std::string text = "210 Found exact matches\r\n";
    for (int i = 0; i < 5000; ++i) text += "rock 08025603 Artist / Title " + std::to_string(i) + "\r\n";
    text += ".\r\n";
    std::vector<CddbMatch> matches;
    EXPECT_EQ(CddbAnswer::ParseQuery(text, matches), F::None);
    // ASSERT rather than EXPECT, because back() below must not run on an empty vector. "Title 99"
    // as the last entry shows the first hundred are kept in order, not the last hundred.
    ASSERT_EQ(matches.size(), CddbAnswer::kMaxMatches);
    EXPECT_EQ(matches.back().title, "Title 99");
}

// ParseRecord cases. Repeated keys are joined: "The Hollow " + "Pines / Night" + " Songs" gives
// "The Hollow Pines / Night Songs", which splits at the last " / " into the artist and title. A
// record without its "." terminator, even one ending mid-line, keeps what arrived. Offset lines in
// "#  150" form count as well, giving two tracks in the LF case. Malformed TTITLE keys and stray
// lines are skipped, while a title numbered past the table fails the whole record.
TEST(CddbAnswer, Records) {
    struct Case {
        const char* name;
        std::string text;
        F fault;
        std::string artist, title, genre;
        std::vector<std::string> tracks;
    } cases[] = {
        {"whole",
         record("DTITLE=The Hollow Pines / Night Songs\r\nDYEAR=1999\r\nDGENRE=Indie Rock\r\n" + kTitles +
                "EXTD=\r\nPLAYORDER=\r\n.\r\n"),
         F::None,
         "The Hollow Pines",
         "Night Songs",
         "Indie Rock",
         {"Morning", "Noon", "Evening"}},
        {"album only names the artist too",
         record("DTITLE=Only Album\r\n" + kTitles),
         F::None,
         "Only Album",
         "Only Album",
         "",
         {"Morning", "Noon", "Evening"}},
        {"split at the last separator",
         record("DTITLE=A / B / C\r\n" + kTitles),
         F::None,
         "A / B",
         "C",
         "",
         {"Morning", "Noon", "Evening"}},
        {"continued fields",
         record("DTITLE=The Hollow \r\nDTITLE=Pines / Night\r\nDTITLE= Songs\r\n"
                "TTITLE0=Mor\r\nTTITLE0=ning\r\nDGENRE=Ind\r\nDGENRE=ie\r\n"),
         F::None,
         "The Hollow Pines",
         "Night Songs",
         "Indie",
         {"Morning", "", ""}},
        {"cut short: what came is kept",
         record("DTITLE=A / B\r\nTTITLE0=Morning\r\nTTITLE1=No"),
         F::None,
         "A",
         "B",
         "",
         {"Morning", "No", ""}},
        {"lines ending in LF, comments and strange keys ignored",
         "210 rock 08025603\n# Track frame offsets:\n#  150\n#\t15000\n# a comment\nDTITLE=A / B\ngarbage\n"
         "TTITLEx=bad\nTTITLE=bad\nTTITLE-1=bad\nTTITLE1=Noon\n.\n",
         F::None,
         "A",
         "B",
         "",
         {"", "Noon"}},
        {"escapes are left as sent",
         record("DTITLE=A / B\r\nTTITLE0=A\\nB\r\n"),
         F::None,
         "A",
         "B",
         "",
         {"A\\nB", "", ""}},
        {"a title beyond the table",
         record("DTITLE=A / B\r\n" + kTitles + "TTITLE3=Far\r\n"),
         F::InvalidResponse,
         "",
         "",
         "",
         {}},
        {"no table of tracks", record("DTITLE=A / B\r\n", {}), F::InvalidResponse, "", "", "", {}},
        {"no title line", record(kTitles), F::InvalidResponse, "", "", "", {}},
        {"only the status", "210 rock 08025603 x\r\n.\r\n", F::InvalidResponse, "", "", "", {}},
        {"empty", "", F::InvalidResponse, "", "", "", {}},
        {"not found", "401 rock 08025603 No such CD entry in database.\r\n", F::DiscNotFound, "", "", "", {}},
        {"server error", "402 Server error.\r\n", F::ServerError, "", "", "", {}},
        {"corrupt", "403 Database entry is corrupt.\r\n", F::ServerError, "", "", "", {}},
        {"no handshake", "409 No handshake.\r\n", F::NotConnected, "", "", "", {}},
        {"a query answer", "200 rock 08025603 A / B\r\n", F::Unknown, "", "", "", {}},
        {"not the protocol", "\x01\x02\xff\r\n", F::InvalidResponse, "", "", "", {}},
    };
    // Each failing case expects artist, title, genre and tracks all empty. Together with the
    // "stale" title this shows the disc is reset whatever the result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CddbDisc disc;
        disc.title = "stale";
        EXPECT_EQ(CddbAnswer::ParseRecord(c.text, disc), c.fault);
        EXPECT_EQ(disc.artist, c.artist);
        EXPECT_EQ(disc.title, c.title);
        EXPECT_EQ(disc.genre, c.genre);
        EXPECT_EQ(disc.trackTitles, c.tracks);
    }
}

// Whatever a record holds, what is kept stays small.
TEST(CddbAnswer, HostileRecordsKeepBoundedFields) {
    // Ten thousand offsets and matching titles, so both the track table and the titles exceed
    // kMaxTracks.
    std::vector<int> offsets;
    std::string titles;
    for (int i = 0; i < 10000; ++i) {
        offsets.push_back(150 + i);
        titles += "TTITLE" + std::to_string(i) + "=Title " + std::to_string(i) + "\r\n";
    }
    std::string endless;  // one title sent over and over, as a server that never stops would
    // Twenty thousand joined copies of a 50-byte title would make a single 1,000,000-byte field if
    // nothing limited it.
    for (int i = 0; i < 20000; ++i) endless += "TTITLE0=" + std::string(50, 'y') + "\r\n";
    // 100000 bytes, sent as one line for each of DTITLE, DGENRE and TTITLE0.
    const std::string huge(100000, 'x');
    struct Case {
        const char* name;
        std::string text;
        std::size_t tracks;
    } cases[] = {
        {"ten thousand tracks", record("DTITLE=A / B\r\n" + titles, offsets), CddbAnswer::kMaxTracks},
        {"one title repeated", record("DTITLE=A / B\r\n" + endless), 3},
        {"overlong lines", record("DTITLE=" + huge + "\r\nDGENRE=" + huge + "\r\nTTITLE0=" + huge + "\r\n"),
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CddbDisc disc;
        // ASSERT, because trackTitles[0] is indexed below and needs at least one title to exist.
        ASSERT_EQ(CddbAnswer::ParseRecord(c.text, disc), F::None);
        EXPECT_EQ(disc.trackTitles.size(), c.tracks);
        // trackTitles[0] is the field that both the repeated and the overlong cases grow, so it is
        // checked along with the three disc fields.
        for (const std::string* field : {&disc.title, &disc.artist, &disc.genre, &disc.trackTitles[0]})
            EXPECT_LE(field->size(), CddbAnswer::kMaxFieldBytes);
    }
}

}  // namespace
}  // namespace myravia

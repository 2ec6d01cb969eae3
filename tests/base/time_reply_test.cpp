// The Time Protocol's reply: four bytes in any chunks, the shift from 1900
// to 1970, and calendar fields that do not depend on the time zone.
#include "base/time_reply.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

using namespace myravia;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Feeds every byte in one Add call and ignores its result, so the returned value alone shows
// whether the reply was taken; in the cases only exactly four bytes give a value.
std::optional<std::uint32_t> Read(const Bytes& bytes) {
    TimeReply reply;
    reply.Add(bytes.data(), bytes.size());
    return reply.SecondsSince1970();
}

// 1549107584 seconds after 1970, as year, month, day, hour, minute, second: 1549065600 is midnight
// on 2 February 2019 and the 41984 seconds left are 11:39:44.
const UtcTime kFebruary2019{2019, 2, 2, 11, 39, 44};

}  // namespace

TEST(TimeReply, ConvertsTheFourBytesFrom1900To1970) {
    // 0xE0000000 is 3758096384, and less the 2208988800 seconds from 1900 to 1970 that gives
    // 1549107584; the expected values follow subtraction modulo 2^32, so 0 gives 2085978496 and
    // 0xFFFFFFFF one less.
    struct Case {
        Bytes bytes;
        std::optional<std::uint32_t> seconds;
        std::optional<UtcTime> utc;
    } cases[] = {
        {{0xE0, 0x00, 0x00, 0x00}, 1549107584u, kFebruary2019},
        // 1 January 1970 itself.
        {{0x83, 0xAA, 0x7E, 0x80}, 0u, UtcTime{1970, 1, 1, 0, 0, 0}},
        // Zero is read as the wrap of 2036, not as 1900.
        {{0x00, 0x00, 0x00, 0x00}, 2085978496u, UtcTime{2036, 2, 7, 6, 28, 16}},
        {{0xFF, 0xFF, 0xFF, 0xFF}, 2085978495u, std::nullopt},
        {{}, std::nullopt, std::nullopt},
        {{0xE0, 0x00, 0x00}, std::nullopt, std::nullopt},
        {{0xE0, 0x00, 0x00, 0x00, 0x00}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const auto seconds = Read(c.bytes);
        EXPECT_EQ(seconds, c.seconds);
        // Calendar fields are checked only where a case gives them; the all-ones reply has none.
        if (c.utc) {
            EXPECT_EQ(TimeReply::ToUtc(*seconds), *c.utc);
        }
    }
}

TEST(TimeReply, CollectsBytesInAnyChunksAndKeepsNoMoreThanFive) {
    TimeReply reply;
    const std::uint8_t bytes[] = {0xE0, 0x00, 0x00, 0x00};
    for (std::uint8_t b : bytes) {
        EXPECT_TRUE(reply.Wanting());
        EXPECT_TRUE(reply.Add(&b, 1));
    }
    EXPECT_FALSE(reply.Wanting());
    EXPECT_EQ(reply.SecondsSince1970(), 1549107584u);

    const std::vector<std::uint8_t> flood(1 << 20, 0xAB);
    // A megabyte after a complete reply is refused, and the seconds already read are lost with it.
    EXPECT_FALSE(reply.Add(flood.data(), flood.size()));
    EXPECT_TRUE(reply.TooLong());
    EXPECT_EQ(reply.SecondsSince1970(), std::nullopt);
}

TEST(TimeReply, UtcFieldsDoNotDependOnTheTimeZone) {
    const char* old = std::getenv("TZ");
    // Copied into a string because a later setenv may overwrite the text that getenv pointed to.
    const std::string saved = old ? old : "";
    // Offsets of half and three-quarter hours on both sides of UTC would shift the minutes if the
    // conversion went through local time.
    for (const char* zone : {"UTC0", "<+0530>-5:30", "<-0330>3:30", "<+1245>-12:45"}) {
        SCOPED_TRACE(zone);
        setenv("TZ", zone, 1);
        tzset();
        EXPECT_EQ(TimeReply::ToUtc(1549107584u), kFebruary2019);
    }
    if (old) setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

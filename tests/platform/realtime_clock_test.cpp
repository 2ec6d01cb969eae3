#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/realtime_clock.h"

using namespace myravia;

// The clock is set from UTC fields; the zone the machine is in must not move it.
TEST(RealtimeClock, FieldsAreReadAsUtcInEveryZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    struct Case {
        UtcTime time;
        std::int64_t seconds;
    } cases[] = {
        {{2019, 2, 2, 11, 39, 44}, 1549107584},
        {{1970, 1, 1, 0, 0, 0}, 0},
        {{2036, 2, 7, 6, 28, 16}, 2085978496},
        {{2024, 2, 29, 23, 59, 59}, 1709251199},
    };
    for (const char* zone : {"UTC0", "<+0530>-5:30", "<-0930>9:30", "EST5EDT,M3.2.0,M11.1.0"}) {
        setenv("TZ", zone, 1);
        tzset();
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(c.seconds));
            EXPECT_EQ(RealtimeClock::SecondsOf(c.time), c.seconds);
        }
    }
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

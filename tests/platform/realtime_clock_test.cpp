#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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
    else
        unsetenv("TZ");
    tzset();
}

// Without the right to set the clock the adapter answers EPERM. Run in a child
// that drops CAP_SYS_TIME; it asks for the time it already has, so even a
// wrongly granted change moves nothing.
TEST(RealtimeClock, WithoutTheRightTheChangeIsRefused) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct data[2] = {};
        if (syscall(SYS_capget, &header, data) != 0) _exit(100);
        const unsigned bit = 1u << (CAP_SYS_TIME % 32);
        data[CAP_SYS_TIME / 32].effective &= ~bit;
        data[CAP_SYS_TIME / 32].permitted &= ~bit;
        data[CAP_SYS_TIME / 32].inheritable &= ~bit;
        if (syscall(SYS_capset, &header, data) != 0) _exit(101);
        const std::time_t now = std::time(nullptr);
        std::tm fields{};
        gmtime_r(&now, &fields);
        const UtcTime same{fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday,
                           fields.tm_hour,        fields.tm_min,     fields.tm_sec};
        _exit(RealtimeClock().SetUtc(same));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), EPERM);
}

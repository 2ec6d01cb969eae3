/*
 * Three statistics helpers are checked by table. BandwidthSamples keeps at most capacity samples;
 * append returns the previous sample, 0 for the first, or -1 when it refuses the value, and the
 * lower and upper chart bounds follow the samples. BandwidthFigures turns each StatisticsReading
 * tick into Kbps texts, and NetworkFigures formats packet counts and quality.
 */
#include "engines/bandwidth_figures.h"
#include "engines/bandwidth_samples.h"
#include "engines/network_figures.h"

#include <gtest/gtest.h>

#include <vector>

using namespace myravia;

namespace {

// The lower and upper fields are the chart bounds over the samples kept. The smallest and largest
// fields are the extremes, and OldestDropped shows that the largest can outlive the sample that
// set it.
struct ChartCase {
    const char* name;
    std::size_t capacity;
    std::vector<double> samples;
    std::vector<double> answers;  // what each Append returned
    double lower;
    double upper;
    double smallest;
    double largest;
};

class ChartTable : public ::testing::TestWithParam<ChartCase> {};

// Samples are appended in order and every return value is collected, so a change to what append
// returns shows up here.
TEST_P(ChartTable, RangeAndAnswersFollowTheSamples) {
    const ChartCase& c = GetParam();
    BandwidthSamples chart(c.capacity);
    std::vector<double> answers;
    for (double s : c.samples) answers.push_back(chart.append(s));
    EXPECT_EQ(answers, c.answers);
    EXPECT_DOUBLE_EQ(chart.lower(), c.lower);
    EXPECT_DOUBLE_EQ(chart.upper(), c.upper);
    EXPECT_DOUBLE_EQ(chart.smallest(), c.smallest);
    EXPECT_DOUBLE_EQ(chart.largest(), c.largest);
    EXPECT_LE(chart.samples().size(), c.capacity);
}

// For NarrowAndFilled, three of eight samples is over a quarter and the span 102-95 is under 100,
// so the floor rises to 90 and the top is 110. For OldestDroppedNarrow only 20 and 25 are kept,
// and the span from 20 to 30 keeps the floor at 20.
INSTANTIATE_TEST_SUITE_P(
    Chart, ChartTable,
    ::testing::Values(ChartCase{"EmptyRefusesZero", 8, {0, 0.1}, {-1, -1}, 0, 1000, 0, 0},
                      ChartCase{"ZeroAfterFirstIsTaken", 8, {5, 0}, {0, 5}, 0, 10, 0, 5},
                      // Two of eight samples is not more than a quarter: the floor stays at 0.
                      ChartCase{"NarrowButSparse", 8, {95, 97}, {0, 95}, 0, 100, 95, 97},
                      ChartCase{"NarrowAndFilled", 8, {95, 97, 102}, {0, 95, 97}, 90, 110, 95, 102},
                      // A span of 100 or more keeps the floor at 0.
                      ChartCase{"WideSpan", 4, {50, 150, 140}, {0, 50, 150}, 0, 160, 50, 150},
                      // The oldest sample leaves: the top follows the samples kept, but the
                      // largest seen is remembered and its wide span keeps the floor at 0.
                      ChartCase{"OldestDropped", 2, {300, 20, 25}, {0, 300, 20}, 0, 30, 20, 300},
                      ChartCase{
                          "AboveTheFirstTop", 8, {5276, 5270, 5280}, {0, 5276, 5270}, 5270, 5290, 5270, 5280},
                      ChartCase{"OldestDroppedNarrow", 2, {30, 20, 25}, {0, 30, 20}, 20, 30, 20, 30}),
    [](const auto& p) { return std::string(p.param.name); });

// A position of 1 below a duration of 10 counts as a clip in progress, and a connection speed of
// 2048 shows as "2.0 Kbps".
StatisticsReading Playing(int bandwidth) {
    StatisticsReading r;
    r.position = 1;
    r.duration = 10;
    r.bandwidth = bandwidth;
    r.connectionSpeed = 2048;
    return r;
}

// A default reading has no clip, so the tick is refused and every figure stays "Unknown".
TEST(BandwidthFigures, NothingMovesWithoutAClip) {
    BandwidthFigures f(8);
    EXPECT_FALSE(f.tick(StatisticsReading{}));
    EXPECT_EQ(f.current(), "Unknown");
    EXPECT_EQ(f.average(), "Unknown");
    EXPECT_EQ(f.minimum(), "Unknown");
    EXPECT_EQ(f.connection(), "Unknown");
    EXPECT_TRUE(f.chart().samples().empty());
}

// Texts are bytes/1024 with one decimal. The average leaves out the first accepted sample, so
// after 100, 200 and 300 Kbps it is (200+300)/2 = 250. A refused 0 still updates the current
// figure.
TEST(BandwidthFigures, AverageCountsOnlySamplesAfterOneAboveZero) {
    BandwidthFigures f(8);
    EXPECT_FALSE(f.tick(Playing(0)));  // refused by the empty chart
    EXPECT_EQ(f.current(), "0.0 Kbps");
    EXPECT_EQ(f.average(), "Unknown");
    EXPECT_TRUE(f.tick(Playing(100 * 1024)));  // first sample: nothing before it
    EXPECT_EQ(f.average(), "Unknown");
    f.tick(Playing(200 * 1024));
    f.tick(Playing(300 * 1024));
    EXPECT_EQ(f.average(), "250.0 Kbps");
    EXPECT_EQ(f.current(), "300.0 Kbps");
    EXPECT_EQ(f.minimum(), "100.0 Kbps");
    EXPECT_EQ(f.maximum(), "300.0 Kbps");
    EXPECT_EQ(f.connection(), "2.0 Kbps");
    EXPECT_EQ(f.encodedAt(), "Unknown");
}

// For EngineKind::Real the average comes from the reading's averageBandwidth, not from the
// samples.
TEST(BandwidthFigures, RealEngineTakesItsOwnAverage) {
    BandwidthFigures f(8);
    StatisticsReading r = Playing(64 * 1024);
    r.kind = EngineKind::Real;
    r.averageBandwidth = 48 * 1024;
    f.tick(r);
    EXPECT_EQ(f.average(), "48.0 Kbps");
}

// A position equal to the duration counts as ended, so nothing is charted.
TEST(BandwidthFigures, ClipAtItsEndStopsTheChart) {
    BandwidthFigures f(8);
    StatisticsReading r = Playing(64 * 1024);
    r.position = r.duration;
    EXPECT_FALSE(f.tick(r));
    EXPECT_EQ(f.current(), "Unknown");
}

struct NetworkCase {
    const char* name;
    int count;
    int quality;
    const char* countText;
    const char* qualityText;
};

class NetworkTable : public ::testing::TestWithParam<NetworkCase> {};

// Every count field gets the same value. The value -1 shows as "--" for counts and "Unknown" for
// quality, while 0 stays "0".
TEST_P(NetworkTable, CountsAndQuality) {
    const NetworkCase& c = GetParam();
    StatisticsReading r;
    r.protocol = "HTTP";
    r.received = r.recovered = r.lost = r.late = r.total = c.count;
    r.quality = c.quality;
    const NetworkFigures f = NetworkFigures::From(r);
    EXPECT_EQ(f.protocol, "HTTP");
    for (const std::string* s : {&f.received, &f.recovered, &f.lost, &f.late, &f.total})
        EXPECT_EQ(*s, c.countText);
    EXPECT_EQ(f.quality, c.qualityText);
}

INSTANTIATE_TEST_SUITE_P(Network, NetworkTable,
                         ::testing::Values(NetworkCase{"Unknown", -1, -1, "--", "Unknown"},
                                           NetworkCase{"Zero", 0, 0, "0", "0"},
                                           NetworkCase{"Counted", 1234, 100, "1234", "100"}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace

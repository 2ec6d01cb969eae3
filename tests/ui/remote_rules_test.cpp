// How remote-control requests map onto the transport buttons and the player
// pane's state onto what the remote shows.
#include "ui/remote_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace myravia;

namespace {

using Kind = RemoteRules::SeekPlan::Kind;
// Offsets and times at the ends of int64 range; the expected plans show such sums read as past the
// end or before the start rather than wrapping round.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Builds facts for a ready engine playing a local file and leaves playMode at its default, which
// the command cases treat as a clip on its own; the default 3 s becomes 3000000 µs of track
// length.
PlayerFacts Playing(double duration = 3.0) {
    PlayerFacts f;
    f.engineReady = true;
    f.playState = PlayState::Playing;
    f.durationSeconds = duration;
    f.address = "/music/tone.wav";
    return f;
}

// Builds a RemoteState by hand rather than through StateFor, so seek cases set canSeek, canGoNext
// and the length directly; the id matches the one StateFor would give for track number 4.
RemoteState Seekable(std::int64_t lengthUs, bool canGoNext) {
    RemoteState s;
    s.canSeek = true;
    s.canGoNext = canGoNext;
    s.track.id = "/org/myravia/Track/4";
    s.track.lengthUs = lengthUs;
    return s;
}

}  // namespace

// The rows show canPlay turning only on engine readiness, canSeek also needing a finite positive
// duration, and next/previous only in the OneEntry and PlayAll modes (not ListEnded); Waiting and
// both scans report Playing, and Closed reports Stopped.
TEST(RemoteRules, StatusAndWhatTheButtonsWouldDo) {
    struct Case {
        const char* name;
        bool ready;
        PlayState state;
        PlayMode mode;
        double duration;
        RemoteStatus status;
        bool canPlay, canSeek, canGoNext;
    };
    // NaN and infinite durations check that a length that cannot become microseconds turns seeking
    // off instead of reporting a meaningless length.
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"nothing open", false, PlayState::NoClip, PlayMode::Direct, 0, RemoteStatus::Stopped, false, false,
         false},
        // An engine that is not ready reports nothing, whatever its control says.
        {"engine not ready", false, PlayState::Playing, PlayMode::Direct, 3, RemoteStatus::Stopped, false,
         false, false},
        {"playing", true, PlayState::Playing, PlayMode::Direct, 3, RemoteStatus::Playing, true, true, false},
        {"paused", true, PlayState::Paused, PlayMode::Direct, 3, RemoteStatus::Paused, true, true, false},
        {"stopped", true, PlayState::Stopped, PlayMode::Direct, 3, RemoteStatus::Stopped, true, true, false},
        {"waiting for the stream", true, PlayState::Waiting, PlayMode::Direct, 0, RemoteStatus::Playing, true,
         false, false},
        {"scanning forward", true, PlayState::ScanForward, PlayMode::Direct, 3, RemoteStatus::Playing, true,
         true, false},
        {"scanning back", true, PlayState::ScanReverse, PlayMode::Direct, 3, RemoteStatus::Playing, true,
         true, false},
        {"closed", true, PlayState::Closed, PlayMode::Direct, 3, RemoteStatus::Stopped, true, true, false},
        {"live stream, no length", true, PlayState::Playing, PlayMode::Direct, 0, RemoteStatus::Playing, true,
         false, false},
        {"length not a number", true, PlayState::Playing, PlayMode::Direct, nan, RemoteStatus::Playing, true,
         false, false},
        {"length infinite", true, PlayState::Playing, PlayMode::Direct, inf, RemoteStatus::Playing, true,
         false, false},
        {"negative length", true, PlayState::Playing, PlayMode::Direct, -4, RemoteStatus::Playing, true,
         false, false},
        {"one library entry", true, PlayState::Playing, PlayMode::OneEntry, 3, RemoteStatus::Playing, true,
         true, true},
        {"library play all", true, PlayState::Playing, PlayMode::PlayAll, 3, RemoteStatus::Playing, true,
         true, true},
        {"library list ended", true, PlayState::Stopped, PlayMode::ListEnded, 3, RemoteStatus::Stopped, true,
         true, false},
    };
    for (const Case& c : cases) {
        // Playing() sets readiness and state first, so each row's values must be written over them
        // afterwards or every row would test a ready, playing engine.
        PlayerFacts f = Playing(c.duration);
        f.engineReady = c.ready;
        f.playState = c.state;
        f.playMode = c.mode;
        // The track number only shapes the track id, so 1 suits every row here.
        const RemoteState s = RemoteRules::StateFor(f, 1);
        EXPECT_EQ(s.status, c.status) << c.name;
        EXPECT_EQ(s.canPlay, c.canPlay) << c.name;
        EXPECT_EQ(s.canPause, c.canPlay) << c.name;  // both need a ready engine
        EXPECT_EQ(s.canSeek, c.canSeek) << c.name;
        EXPECT_EQ(s.canGoNext, c.canGoNext) << c.name;
        EXPECT_EQ(s.canGoPrevious, c.canGoNext) << c.name;
        // With seeking off the length is expected to read 0, so durations of 0, NaN, infinity or
        // -4 all report no length instead of a converted value.
        if (!c.canSeek) {
            EXPECT_EQ(s.track.lengthUs, 0) << c.name;
        }
    }
}

// 2.5 s becomes 2500000 µs; the id is the prefix plus the number passed to StateFor, and the url
// comes from the address as UrlFor makes it.
TEST(RemoteRules, TrackFacts) {
    PlayerFacts f = Playing(2.5);
    f.title = "Sine";
    f.author = "Test Band";
    f.album = "Tones";
    RemoteState s = RemoteRules::StateFor(f, 7);
    EXPECT_EQ(s.track.album, "Tones");
    EXPECT_EQ(s.track.id, "/org/myravia/Track/7");
    EXPECT_EQ(s.track.title, "Sine");
    EXPECT_EQ(s.track.artists, std::vector<std::string>{"Test Band"});
    EXPECT_EQ(s.track.lengthUs, 2500000);
    EXPECT_EQ(s.track.url, "file:///music/tone.wav");

    // Without a title the file's name stands for it; no author, no artist.
    f.title.clear();
    f.author.clear();
    f.album.clear();
    s = RemoteRules::StateFor(f, 7);
    EXPECT_EQ(s.track.title, "tone.wav");
    EXPECT_TRUE(s.track.artists.empty());
    EXPECT_TRUE(s.track.album.empty());

    // A clip that did not open is no track.
    f.engineReady = false;
    s = RemoteRules::StateFor(f, 8);
    // The whole track must equal kNoTrack with empty text and zero length, so an engine that is
    // not ready clears title and artist as well as the status.
    EXPECT_EQ(s.track, (RemoteTrack{RemoteState::kNoTrack, {}, {}, 0, {}, {}}));

    // A length beyond any clip is held where microseconds still fit.
    f = Playing(1e300);
    // 1e300 s is far beyond the about 9.2e18 µs an int64 holds; any positive length up to 1e9 s ×
    // 1e6 = 1e15 µs is accepted.
    s = RemoteRules::StateFor(f, 9);
    EXPECT_GT(s.track.lengthUs, 0);
    EXPECT_LE(s.track.lengthUs, std::int64_t{1000000000} * 1000000);
}

TEST(RemoteRules, AddressesAsUrls) {
    struct Case {
        const char* address;
        const char* url;
    };
    const Case cases[] = {
        {"/music/tone.wav", "file:///music/tone.wav"},
        {"/music/my song #1.mp3", "file:///music/my%20song%20%231.mp3"},
        {"/music/100%.wav", "file:///music/100%25.wav"},
        {"/music/caf\xc3\xa9.ogg", "file:///music/caf%C3%A9.ogg"},
        {"/a?b=c&d", "file:///a%3Fb%3Dc%26d"},
        {"/line\nbreak", "file:///line%0Abreak"},
        {"http://example.test/live.asf", "http://example.test/live.asf"},
        {"mms://example.test/x", "mms://example.test/x"},
        {"", ""},
        {"relative.wav", "relative.wav"},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoteRules::UrlFor(c.address), c.url) << c.address;
}

// ButtonFor gives the pane button to press or nullopt: Stop is pressed even with nothing open,
// Play and Pause need a ready engine, PlayPause picks Pause while playing and Play while paused,
// and Next/Previous need a list.
TEST(RemoteRules, CommandsPressTheirButtonOnlyWhenItWouldAct) {
    // A default state stands for nothing open: every can-flag is expected false here.
    RemoteState nothing;
    RemoteState playing = RemoteRules::StateFor(Playing(), 1);
    PlayerFacts pausedFacts = Playing();
    pausedFacts.playState = PlayState::Paused;
    RemoteState paused = RemoteRules::StateFor(pausedFacts, 1);
    PlayerFacts listFacts = Playing();
    listFacts.playMode = PlayMode::PlayAll;
    RemoteState list = RemoteRules::StateFor(listFacts, 1);

    using B = std::optional<PlayerPaneCommand>;
    struct Case {
        const char* name;
        RemoteCommand command;
        // Held by reference, so the locals above must outlive the case table.
        const RemoteState& state;
        B button;
    };
    const Case cases[] = {
        {"play, nothing open", RemoteCommand::Play, nothing, std::nullopt},
        {"pause, nothing open", RemoteCommand::Pause, nothing, std::nullopt},
        {"play-pause, nothing open", RemoteCommand::PlayPause, nothing, std::nullopt},
        {"stop, nothing open", RemoteCommand::Stop, nothing, PlayerPaneCommand::Stop},
        {"next, nothing open", RemoteCommand::Next, nothing, std::nullopt},
        {"play while playing", RemoteCommand::Play, playing, PlayerPaneCommand::Play},
        {"pause while playing", RemoteCommand::Pause, playing, PlayerPaneCommand::Pause},
        {"play-pause while playing", RemoteCommand::PlayPause, playing, PlayerPaneCommand::Pause},
        {"play-pause while paused", RemoteCommand::PlayPause, paused, PlayerPaneCommand::Play},
        {"stop while playing", RemoteCommand::Stop, playing, PlayerPaneCommand::Stop},
        {"next, clip on its own", RemoteCommand::Next, playing, std::nullopt},
        {"previous, clip on its own", RemoteCommand::Previous, playing, std::nullopt},
        {"next in a list", RemoteCommand::Next, list, PlayerPaneCommand::Next},
        {"previous in a list", RemoteCommand::Previous, list, PlayerPaneCommand::Previous},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoteRules::ButtonFor(c.command, c.state), c.button) << c.name;
}

// SeekBy adds the offset to the position in µs: 2000000 + 3000000 = 5000000 gives 5.0 s. A target
// below 0 seeks to 0, exactly the length seeks to the end, and beyond it gives Next in a list or
// Refused on its own (5000000 + 6000000 > 10000000). A reported -7 is taken as 0 first, since -7 +
// 1000000 would not give exactly 1.0 s.
TEST(RemoteRules, RelativeSeeks) {
    struct Case {
        const char* name;
        RemoteState state;
        std::int64_t position, offset;
        Kind kind;
        double seconds;
    };
    const RemoteState noSeek;
    const Case cases[] = {
        {"forward", Seekable(10000000, false), 2000000, 3000000, Kind::Seek, 5.0},
        {"back", Seekable(10000000, false), 5000000, -2000000, Kind::Seek, 3.0},
        {"back before the start", Seekable(10000000, false), 1000000, -5000000, Kind::Seek, 0.0},
        {"to the very end", Seekable(10000000, false), 5000000, 5000000, Kind::Seek, 10.0},
        {"past the end in a list", Seekable(10000000, true), 5000000, 6000000, Kind::Next, 0.0},
        {"past the end on its own", Seekable(10000000, false), 5000000, 6000000, Kind::Refused, 0.0},
        {"largest offset", Seekable(10000000, false), 5000000, kMax, Kind::Refused, 0.0},
        {"smallest offset", Seekable(10000000, false), 5000000, kMin, Kind::Seek, 0.0},
        {"negative position reported", Seekable(10000000, false), -7, 1000000, Kind::Seek, 1.0},
        {"not seekable", noSeek, 0, 1000000, Kind::Refused, 0.0},
    };
    for (const Case& c : cases) {
        const auto plan = RemoteRules::SeekBy(c.state, c.position, c.offset);
        EXPECT_EQ(plan.kind, c.kind) << c.name;
        // Only a Seek plan carries seconds, so Next and Refused plans are checked for their kind
        // alone.
        if (c.kind == Kind::Seek) {
            EXPECT_DOUBLE_EQ(plan.seconds, c.seconds) << c.name;
        }
    }
}

TEST(RemoteRules, AbsolutePositions) {
    const RemoteState s = Seekable(10000000, true);
    struct Case {
        const char* name;
        const char* track;
        std::int64_t position;
        Kind kind;
        double seconds;
    };
    const Case cases[] = {
        {"inside", "/org/myravia/Track/4", 4500000, Kind::Seek, 4.5},
        {"start", "/org/myravia/Track/4", 0, Kind::Seek, 0.0},
        {"end", "/org/myravia/Track/4", 10000000, Kind::Seek, 10.0},
        {"past the end", "/org/myravia/Track/4", 10000001, Kind::Refused, 0},
        {"negative", "/org/myravia/Track/4", -1, Kind::Refused, 0},
        {"smallest", "/org/myravia/Track/4", kMin, Kind::Refused, 0},
        {"another clip", "/org/myravia/Track/3", 1000000, Kind::Refused, 0},
        {"no track", RemoteState::kNoTrack, 1000000, Kind::Refused, 0},
        {"empty id", "", 1000000, Kind::Refused, 0},
    };
    for (const Case& c : cases) {
        const auto plan = RemoteRules::SetPosition(s, c.track, c.position);
        EXPECT_EQ(plan.kind, c.kind) << c.name;
        if (c.kind == Kind::Seek) {
            EXPECT_DOUBLE_EQ(plan.seconds, c.seconds) << c.name;
        }
    }
    // Even a matching id at position 0 is refused once canSeek is off.
    RemoteState unseekable = s;
    unseekable.canSeek = false;
    EXPECT_EQ(RemoteRules::SetPosition(unseekable, s.track.id, 0).kind, Kind::Refused);
}

// The slider runs from 0 (loudest, volume 1.0) to 13 (silent, 0.0), and levels outside that range
// are held at its ends.
TEST(RemoteRules, VolumeBothWays) {
    // Slider levels to the remote's volume.
    struct Shown {
        int level;
        double volume;
    };
    // Only volumeLevel is set, so the volume is reported even with no engine ready.
    for (const Shown& c : {Shown{0, 1.0}, Shown{13, 0.0}, Shown{-5, 1.0}, Shown{99, 0.0}}) {
        PlayerFacts f;
        f.volumeLevel = c.level;
        EXPECT_DOUBLE_EQ(RemoteRules::StateFor(f, 1).volume, c.volume) << c.level;
    }
    // The remote's volume to slider levels; refused while muted (the slider is disabled).
    RemoteState settable;
    settable.canSetVolume = true;
    // A default-constructed state, whose canSetVolume the muted row expects to refuse; StateFor
    // itself is checked for muting below.
    RemoteState muted;
    struct Case {
        const char* name;
        const RemoteState& state;
        double volume;
        std::optional<int> level;
    };
    // Volumes are held to 0..1 before mapping, so 7.0 and infinity give 0 and -1.0 gives 13; 0.5 ×
    // 13 = 6.5 is expected to land on 6, and NaN gives no level at all.
    const Case cases[] = {
        {"loudest", settable, 1.0, 0},
        {"silent", settable, 0.0, 13},
        {"half", settable, 0.5, 6},
        {"above the top", settable, 7.0, 0},
        {"below zero", settable, -1.0, 13},
        {"infinite", settable, std::numeric_limits<double>::infinity(), 0},
        {"not a number", settable, std::nan(""), std::nullopt},
        {"muted", muted, 0.5, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(RemoteRules::LevelFor(c.state, c.volume), c.level) << c.name;
    PlayerFacts mutedFacts;
    mutedFacts.muted = true;
    EXPECT_FALSE(RemoteRules::StateFor(mutedFacts, 1).canSetVolume);
}

// Jumped tells a seek from normal play: while playing, a move near the elapsed time is ordinary
// (600000 µs against 250000 elapsed still counts as running on, 4000000 does not), while paused
// any move is a jump and elapsed time does not matter.
TEST(RemoteRules, SeeksToldFromTimePassing) {
    struct Case {
        const char* name;
        std::int64_t before, now, elapsed;
        bool playing, jumped;
    };
    const Case cases[] = {
        {"ran on", 1000000, 1250000, 250000, true, false},
        {"ran on with jitter", 1000000, 1600000, 250000, true, false},
        {"jumped forward", 1000000, 5000000, 250000, true, true},
        {"jumped back", 5000000, 1000000, 250000, true, true},
        {"paused, still", 3000000, 3000000, 2000000, false, false},
        {"paused, moved", 3000000, 8000000, 250000, false, true},
        {"largest values", kMax, 0, kMax, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteRules::Jumped(c.before, c.now, c.elapsed, c.playing), c.jumped) << c.name;
}

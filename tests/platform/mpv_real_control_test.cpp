/*
 * Tests MpvRealControl, which turns a media player control's events into Real-style events and
 * plays a source that is a list (.ram lines or a .smi presentation) clip after clip as one play.
 * The Real-style events are numbered states, buffering progress, position and length in
 * milliseconds, and status texts. Recording events write each event as a short text so tests
 * compare whole sequences. The fake controls raise open and play states in the order the adapter
 * expects from libmpv. The fake's stop reports synchronously, and a script decides whether each
 * clip plays, is refused, fails or breaks off. Lists on a web server are fetched first, resolved
 * against their address and capped in size and time.
 */
#include "media/real_play_list.h"
#include "platform/mpv_real_control.h"
#include "support/fake_http_server.h"
#include "support/fake_media_player_control.h"
#include "support/local_http_server.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace myravia;
using myravia::test::FakeHttpServer;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::LocalHttpServer;

namespace {

// Records the Real events as short texts, in order.
struct RecordingRealEvents : RealPlayerControlEvents {
    std::vector<std::string> log;
    // Logged as old>new state numbers. From the cases below, 0 is stopped, 1 contacting, 2
    // buffering, 3 playing and 4 paused.
    void OnStateChange(RealState o, RealState n) override {
        log.push_back("state:" + std::to_string(static_cast<int>(o)) + ">" +
                      std::to_string(static_cast<int>(n)));
    }
    void OnBufferingProgress(int p) override { log.push_back("buffering:" + std::to_string(p)); }
    void OnPositionLength(int p, int l) override {
        log.push_back("position:" + std::to_string(p) + "/" + std::to_string(l));
    }
    void OnContacting(const std::string& h) override { log.push_back("contacting:" + h); }
    void OnStatusText(const std::string& t) override { log.push_back("status:" + t); }
    void OnClipOpened(const std::string& n, const std::string& a) override {
        log.push_back("opened:" + n + "|" + a);
    }
    // Only the error text is kept; the numeric codes are not compared.
    void OnErrorReported(int, int, int, const std::string&, const std::string&,
                         const std::string& t) override {
        log.push_back("error:" + t);
    }
};

// As the libmpv control: a stop reports the stopped state before it returns.
struct SyncStopControl : FakeMediaPlayerControl {
    // The Stopped event is raised inside Stop itself, so the adapter must tell a user's stop from
    // a clip's end while still inside its own Stop call.
    void Stop() override {
        const PlayState old = playState;
        calls.push_back("stop");
        playState = PlayState::Stopped;
        if (events) events->OnPlayStateChange(old, PlayState::Stopped);
    }
};

struct RealAdapterFixture : ::testing::Test {
    SyncStopControl* fake = nullptr;
    std::unique_ptr<MpvRealControl> control;
    RecordingRealEvents events;

    void SetUp() override {
        auto f = std::make_unique<SyncStopControl>();
        fake = f.get();
        control = std::make_unique<MpvRealControl>(std::move(f));
        control->SetEvents(&events);
    }

    // PutSource only sets the address; Play is what opens it.
    void Start(const std::string& address) {
        control->PutSource(address);
        control->Play();
    }
};

}  // namespace

TEST(MpvRealControl, ClipTextIsValidUtf8AndBounded) {
    struct Case {
        std::string raw, shown;
    };
    // Each byte that cannot be part of valid UTF-8 becomes one '?'. For example, the truncated E2
    // 82 gives two, the overlong C0 AF gives two, a surrogate gives three and a code point above
    // U+10FFFF gives four.
    const Case cases[] = {
        {"Real Clip", "Real Clip"},
        {"Caf\xC3\xA9", "Caf\xC3\xA9"},
        {"Bad \xFF end", "Bad ? end"},
        {"Cut \xE2\x82", "Cut ??"},    // a sequence cut short
        {"\xC0\xAF", "??"},            // overlong form of '/'
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\xF4\x90\x80\x80", "????"},  // beyond the last code point
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(MpvRealControl::ClipText(c.raw), c.shown) << c.raw;
    // Huge tags are cut, never in the middle of a character.
    std::string huge;
    // 100000 two-byte characters make 200000 bytes. An even cut length shows that no character was
    // split.
    for (int i = 0; i < 100000; ++i) huge += "\xC3\xA9";
    const std::string cut = MpvRealControl::ClipText(huge);
    EXPECT_LE(cut.size(), MpvRealControl::kMaxTextBytes);
    EXPECT_EQ(cut.size() % 2, 0u);
    EXPECT_EQ(MpvRealControl::ClipText(std::string(1 << 20, 'x')).size(), MpvRealControl::kMaxTextBytes);
}

TEST(MpvRealControl, HostsAndVolumes) {
    struct H {
        const char* address;
        const char* host;
    };
    // The host is taken without user info or port and without IPv6 brackets. A plain path or an
    // address with no host gives an empty host.
    for (const H h :
         {H{"rtsp://media.example:554/a.rm", "media.example"}, H{"http://u:p@h.example/x", "h.example"},
          H{"http://[::1]:8080/a.ram", "::1"}, H{"/local/file.rm", ""}, H{"http://", ""}})
        EXPECT_EQ(MpvRealControl::HostOfAddress(h.address), h.host) << h.address;
    struct V {
        int volume, db;
    };
    // Volume runs from 0 to 100. The values fit 2000·log10(volume/100): 50 gives -602, 10 gives
    // -2000 and 1 gives -4000. Zero or less gives -10000.
    for (const V v : {V{100, 0}, V{0, -10000}, V{-5, -10000}, V{50, -602}, V{10, -2000}, V{1, -4000}})
        EXPECT_EQ(MpvRealControl::HundredthsDbFromVolume(v.volume), v.db) << v.volume;
}

TEST_F(RealAdapterFixture, EventsComeInTheRealControlsOrder) {
    struct Step {
        std::function<void()> act;
        std::vector<std::string> events;
    };
    // 2.0 s becomes a length of 2000 ms in the position events.
    fake->duration = 2.0;
    fake->fileName = "/media/clip.rm";
    // Each step lists every event its action must produce, in order. An empty list means Play
    // alone reports nothing until the control moves.
    const Step steps[] = {
        {[&] { Start("/media/clip.rm"); }, {}},
        {[&] { fake->RaisePlayState(PlayState::Waiting); }, {"state:0>2", "buffering:0"}},
        {[&] { fake->RaiseOpenState(OpenState::Open); }, {"opened:/media/clip.rm|/media/clip.rm"}},
        {[&] {
             fake->position = 0.25;
             fake->RaisePlayState(PlayState::Playing);
         },
         {"state:2>3", "position:250/2000", "status:Playing"}},
        {[&] { fake->RaisePlayState(PlayState::Paused); }, {"state:3>4", "status:Paused"}},
        {[&] { fake->RaisePlayState(PlayState::Playing); },
         {"state:4>3", "position:250/2000", "status:Playing"}},
        // The end: the last position is the length, then the stop and its text.
        {[&] {
             // The control resets its position to 0 at the natural end. The adapter still reports
             // position 2000/2000 first, then the stop.
             fake->position = 0;
             fake->RaisePlayState(PlayState::Stopped);
         },
         {"position:2000/2000", "state:3>0", "status:Stopped"}},
    };
    for (const Step& s : steps) {
        events.log.clear();
        s.act();
        EXPECT_EQ(events.log, s.events);
    }
    EXPECT_EQ(fake->opened, std::vector<std::string>{"/media/clip.rm"});
    // After the end, the position stays at the length.
    EXPECT_EQ(control->GetPosition(), 2000);
}

TEST_F(RealAdapterFixture, PlayingWithoutBufferingStillBuffersFirst) {
    Start("/media/clip.rm");
    // Playing arrives with no Waiting before it, yet the adapter still passes through buffering
    // (2) before playing (3).
    fake->RaisePlayState(PlayState::Playing);
    ASSERT_GE(events.log.size(), 2u);
    EXPECT_EQ(events.log[0], "state:0>2");
    EXPECT_EQ(events.log[1], "state:2>3");
}

TEST_F(RealAdapterFixture, UserStopIsNotTheEndAndResumeDoesNotReopen) {
    fake->duration = 5.0;
    Start("/media/clip.rm");
    fake->RaisePlayState(PlayState::Playing);
    fake->RaisePlayState(PlayState::Paused);
    // Resuming from pause sends play to the control and does not reopen the source.
    control->Play();  // resume
    EXPECT_EQ(fake->opened.size(), 1u);
    EXPECT_EQ(fake->calls.back(), "play");
    fake->RaisePlayState(PlayState::Playing);
    fake->position = 1.5;
    events.log.clear();
    control->Stop();
    // The user's stop gives the stop and its text only, with no final position, because the clip
    // did not reach its end.
    EXPECT_EQ(events.log, (std::vector<std::string>{"state:3>0", "status:Stopped"}));
    EXPECT_EQ(control->State(), RealState::Stopped);
    EXPECT_NE(control->GetPosition(), 5000);  // not the length: the clip did not end
    // A stopped play has let the clip go, so Play opens the source again.
    control->Play();                          // after a stop, play opens the source again
    EXPECT_EQ(fake->opened.size(), 2u);
}

TEST_F(RealAdapterFixture, ErrorsContactingAndHugeTags) {
    Start("rtsp://media.example/live.rm");
    fake->RaiseOpenState(OpenState::Connecting);
    // Connecting reports the host taken from the address.
    EXPECT_EQ(events.log.back(), "contacting:media.example");
    fake->RaisePlayState(PlayState::Waiting);
    events.log.clear();
    // The error text passes through the same UTF-8 repair, so FF becomes '?'.
    fake->RaiseError("network error \xFF");
    fake->RaisePlayState(PlayState::Stopped);
    EXPECT_EQ(events.log, (std::vector<std::string>{"error:network error ?", "state:2>0", "status:Stopped"}));

    // A 1 MiB title is cut to kMaxTextBytes, and a lone lead byte at the end of the author becomes
    // '?'.
    fake->infoStrings[MediaInfoKind::Title] = std::string(1 << 20, 't');
    fake->infoStrings[MediaInfoKind::Author] = "Bad \xC3";
    EXPECT_EQ(control->GetTitle()->size(), MpvRealControl::kMaxTextBytes);
    EXPECT_EQ(*control->GetAuthor(), "Bad ?");
    // A tag the control does not have reads as an empty string, not as absent.
    EXPECT_EQ(control->GetCopyright().value_or("missing"), "");
}

TEST_F(RealAdapterFixture, VolumeMuteAndPositionInTheRealScale) {
    control->SetVolume(42);
    EXPECT_EQ(control->GetVolume(), 42);
    EXPECT_EQ(fake->volume, MpvRealControl::HundredthsDbFromVolume(42));
    // 500 is clamped to 100.
    control->SetVolume(500);
    EXPECT_EQ(control->GetVolume(), 100);
    control->SetMute(true);
    EXPECT_TRUE(control->GetMute());
    // Milliseconds become seconds for the control: 6000 gives 6.0, and a negative position gives
    // 0.0.
    control->SetPosition(6000);
    EXPECT_EQ(fake->seeks.back(), 6.0);
    control->SetPosition(-1000);
    EXPECT_EQ(fake->seeks.back(), 0.0);
    control->PutMaintainAspect(true);
    control->FitPictureToWindow();
    EXPECT_EQ(fake->displaySizes.back(), DisplaySize::FitToWindow);
}

namespace {

// What a clip of a list does once the player opens it.
enum class ClipFate { Plays, RefusedAtOpen, FailsToOpen, BreaksOffWhilePlaying, Missing };

// A player that refuses some addresses inside Open, as libmpv does for the
// addresses it never loads.
struct ScriptedControl : SyncStopControl {
    // operator[] adds an unknown address with the zero enumerator, Plays, so an address without an
    // entry plays.
    std::map<std::string, ClipFate> fates;
    void Open(const std::string& address) override {
        SyncStopControl::Open(address);
        // The refusal is raised before Open returns, so the adapter sees the error while still
        // inside its own open call.
        if (fates[address] == ClipFate::RefusedAtOpen) RaiseError("refused " + address);
    }
};

struct RealSequenceFixture : ::testing::Test {
    QTemporaryDir dir;
    ScriptedControl* fake = nullptr;
    std::unique_ptr<MpvRealControl> control;
    RecordingRealEvents events;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        auto f = std::make_unique<ScriptedControl>();
        fake = f.get();
        control = std::make_unique<MpvRealControl>(std::move(f));
        control->SetEvents(&events);
    }

    std::string Path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    std::string Write(const std::string& name, const std::string& bytes) {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    // The adapter writes "status:Stopped" once per play, at its very end, so its presence means
    // the whole sequence is over.
    bool Ended() const { return std::count(events.log.begin(), events.log.end(), "status:Stopped") > 0; }

    // The clip opened last does what its fate says; then the adapter either
    // opens the next clip or ends the play.
    void RunOpenClip() {
        const std::string clip = fake->opened.back();
        const std::size_t opened = fake->opened.size();
        // Drives the last opened clip through the events its fate calls for. The wait at the end
        // then lets the adapter open the next clip or finish.
        switch (fake->fates[clip]) {
        // The adapter checks that files exist, so a Missing clip must never be opened.
        case ClipFate::Missing: ADD_FAILURE() << "a missing file was opened: " << clip; return;
        // The refusal was already raised inside Open; nothing more is driven.
        case ClipFate::RefusedAtOpen: return;
        // The clip buffers, errs and stops without ever reaching Open.
        case ClipFate::FailsToOpen:
            fake->RaisePlayState(PlayState::Waiting);
            fake->RaiseError("cannot open " + clip);
            fake->RaisePlayState(PlayState::Stopped);
            break;
        case ClipFate::Plays:
        case ClipFate::BreaksOffWhilePlaying:
            fake->fileName = clip;
            // Clip n of the opened list lasts n seconds, so the second clip reports
            // "position:0/2000". This lets the log show which clip each length belongs to.
            fake->duration = static_cast<double>(opened);  // each clip is as long as its place
            fake->RaisePlayState(PlayState::Waiting);
            fake->RaiseOpenState(OpenState::Open);
            fake->position = 0;
            fake->RaisePlayState(PlayState::Playing);
            if (fake->fates[clip] == ClipFate::BreaksOffWhilePlaying) fake->RaiseError("broke " + clip);
            fake->RaisePlayState(PlayState::Stopped);
            break;
        }
        // The next clip may be opened from a queued call, so the event loop is spun until another
        // open or the end.
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake->opened.size() > opened || Ended(); }, 2000));
    }

    void RunToTheEnd() {
        // The guard stops after 100 clips if a sequence never ends.
        for (int guard = 0; guard < 100 && !Ended(); ++guard) RunOpenClip();
    }

    static std::string Encoded(const std::string& path) {
        return QUrl::fromLocalFile(QString::fromStdString(path))
            .toEncoded(QUrl::RemoveScheme)
            .toStdString()
            .substr(2);
    }

    // Clips of a list are files that exist.
    std::string Clip(const std::string& name) { return Write(name, "clip"); }
};

}  // namespace

TEST_F(RealSequenceFixture, ListsAndPresentationsPlayEveryClipAndStopOnlyAfterTheLast) {
    struct Case {
        std::string source;
        std::vector<std::string> clips;
    };
    const Case cases[] = {
        {Write("list.ram", "# three\n" + Clip("a.rm") + "\n" + Path("list.ram") + "\n" + Clip("b.ra") + "\n" +
                               Clip("c.rm") + "\n"),
         {Path("a.rm"), Path("b.ra"), Path("c.rm")}},
        {Write("show.smi",
               "<smil><body><seq><video src='a.rm'/><audio src='show.smi'/></seq>"
               "<par><audio src='b.ra'/><video src='x.rm'/></par><switch><ref src='c.rm'/>"
               "<ref src='d.rm'/></switch></body></smil>"),
         {Path("a.rm"), Path("b.ra"), Path("c.rm")}},
        {Write("one.rm", "not read"), {Path("one.rm")}},  // a clip is a sequence of one
        // A file address names its path percent-encoded; the clip is there.
        {Write("uris.ram", "file://" + Encoded(Clip("my song.rm")) + "\n"),
         {"file://" + Encoded(Path("my song.rm"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        events.log.clear();
        fake->opened.clear();
        control->PutSource(c.source);
        control->Play();
        RunToTheEnd();
        EXPECT_EQ(fake->opened, c.clips);
        // One play: buffering once at the start, one stop and one "Stopped" at the end.
        EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "status:Stopped"), 1);
        EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "state:3>0"), 1);
        EXPECT_EQ(events.log.front(), "state:0>2");
        // The last of n clips is n seconds long, so the play ends at position n*1000/n*1000.
        const std::size_t n = c.clips.size();
        const std::string length = std::to_string(n * 1000);
        const std::vector<std::string> end(events.log.end() - 3, events.log.end());
        EXPECT_EQ(end, (std::vector<std::string>{"position:" + length + "/" + length, "state:3>0",
                                                 "status:Stopped"}));
        // Each clip was announced with its own name and address, and its own length.
        for (std::size_t i = 0; i < n; ++i) {
            const std::string& clip = c.clips[i];
            EXPECT_NE(std::find(events.log.begin(), events.log.end(), "opened:" + clip + "|" + clip),
                      events.log.end())
                << clip;
            // Clip i (from 0) was the (i+1)-th opened, so its first position reads 0/(i+1)*1000.
            const std::string first = "position:0/" + std::to_string((i + 1) * 1000);
            EXPECT_NE(std::find(events.log.begin(), events.log.end(), first), events.log.end()) << first;
        }
        EXPECT_EQ(control->State(), RealState::Stopped);
    }
}

// A failing clip is passed over when another clip follows. An error is reported only when no clip
// played, naming the first failure, or when the last clip breaks off while playing.
TEST_F(RealSequenceFixture, ClipsThatFailArePassedOverAndTheErrorComesOnlyWhenNonePlays) {
    using F = ClipFate;
    struct Case {
        const char* what;
        std::vector<F> fates;
        const char* error;  // "" when the play ends without one, else the reason and the clip it names
        // Index of the clip named in the error. An index past the end of the opened clips means
        // the text names no clip.
        std::size_t clip;
    };
    const Case cases[] = {
        {"refused first, then one plays", {F::RefusedAtOpen, F::Plays}, "", 0},
        {"fails first, then one plays", {F::FailsToOpen, F::Plays}, "", 0},
        {"one plays, the last fails to open", {F::Plays, F::FailsToOpen}, "", 0},
        {"one plays, a middle one is refused", {F::Plays, F::RefusedAtOpen, F::Plays}, "", 0},
        {"none opens: the first reason",
         {F::FailsToOpen, F::RefusedAtOpen, F::FailsToOpen},
         "cannot open",
         0},
        {"all refused", {F::RefusedAtOpen, F::RefusedAtOpen}, "refused", 0},
        {"a clip alone that breaks off", {F::BreaksOffWhilePlaying}, "broke", 0},
        {"the last breaks off after others played", {F::Plays, F::BreaksOffWhilePlaying}, "broke", 1},
        {"a middle one breaks off: the next plays", {F::BreaksOffWhilePlaying, F::Plays}, "", 0},
        {"missing files are passed over unopened", {F::Missing, F::Plays, F::Missing}, "", 0},
        {"only missing files", {F::Missing, F::Missing}, "The file was not found.", 9},
    };
    // The run number makes file names unique across cases, so fates set by earlier cases never
    // apply here.
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string list;
        std::vector<std::string> names;
        for (std::size_t i = 0; i < c.fates.size(); ++i) {
            const std::string leaf = "r" + std::to_string(run) + "c" + std::to_string(i) + ".rm";
            // A Missing entry names a path that is never written.
            const std::string name = c.fates[i] == F::Missing ? Path(leaf) : Clip(leaf);
            fake->fates[name] = c.fates[i];
            list += name + "\n";
            if (c.fates[i] != F::Missing) names.push_back(name);
        }
        events.log.clear();
        fake->opened.clear();
        control->PutSource(Write("run" + std::to_string(run++) + ".ram", list));
        control->Play();
        RunToTheEnd();
        EXPECT_EQ(fake->opened, names);  // every clip that is there was tried, in order
        std::vector<std::string> errors;
        for (const std::string& e : events.log)
            if (e.rfind("error:", 0) == 0) errors.push_back(e);
        if (*c.error == '\0') {
            EXPECT_TRUE(errors.empty()) << errors.front();
        } else {
            ASSERT_EQ(errors.size(), 1u);
            // For "only missing files", 9 is past the end of the empty list, so the error carries
            // no clip name.
            const std::string named = c.clip < names.size() ? " " + names[c.clip] : "";
            EXPECT_EQ(errors.front(), "error:" + std::string(c.error) + named);
            // The error comes before the stop, as the engine needs it.
            const auto at = std::find(events.log.begin(), events.log.end(), errors.front());
            // The error must reach the log before the stop text.
            EXPECT_LT(at, std::find(events.log.begin(), events.log.end(), "status:Stopped"));
        }
        EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "status:Stopped"), 1);
        EXPECT_EQ(events.log.back(), "status:Stopped");
    }
}

// A user's stop in any phase of a list ends the whole play: one state change, one status text and
// no later clip.
TEST_F(RealSequenceFixture, StopByTheUserEndsTheWholeSequence) {
    const std::string list =
        Write("three.ram", Clip("a.rm") + "\n" + Clip("b.rm") + "\n" + Clip("c.rm") + "\n");
    struct Case {
        const char* what;
        std::function<void()> beforeStop;
    };
    const Case cases[] = {
        {"while the first clip plays",
         [&] {
             fake->RaisePlayState(PlayState::Waiting);
             fake->RaisePlayState(PlayState::Playing);
         }},
        {"between two clips, before the next opens",
         [&] {
             fake->RaisePlayState(PlayState::Waiting);
             fake->RaisePlayState(PlayState::Playing);
             fake->RaisePlayState(PlayState::Stopped);  // the first clip ended
         }},
        {"while the second clip buffers",
         [&] {
             fake->RaisePlayState(PlayState::Waiting);
             fake->RaisePlayState(PlayState::Playing);
             fake->RaisePlayState(PlayState::Stopped);
             // The adapter opens the second clip from a queued call, so the loop is spun until it
             // has.
             ASSERT_TRUE(QTest::qWaitFor([&] { return fake->opened.size() == 2; }, 2000));
             fake->RaisePlayState(PlayState::Waiting);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->opened.clear();
        control->PutSource(list);
        control->Play();
        c.beforeStop();
        const std::size_t opened = fake->opened.size();
        events.log.clear();
        control->Stop();
        // The stop yields exactly the state change and "status:Stopped".
        ASSERT_EQ(events.log.size(), 2u);
        EXPECT_EQ(events.log.back(), "status:Stopped");
        EXPECT_EQ(control->State(), RealState::Stopped);
        QTest::qWait(50);  // the span in which a queued next clip would open
        EXPECT_EQ(fake->opened.size(), opened);
        EXPECT_EQ(events.log.size(), 2u);
    }
    // A play after the stop starts the list from its first clip.
    fake->opened.clear();
    control->Play();
    // Play after a stop starts the list again, and it opens the first clip before returning.
    EXPECT_EQ(fake->opened, std::vector<std::string>{Path("a.rm")});
}

// Pause pressed after one clip ended and before the next plays is kept: the
// next clip opens paused, and Play goes on from there.
TEST_F(RealSequenceFixture, PauseBetweenTwoClipsIsKeptForTheNextClip) {
    // A pause pressed between two clips is held while no clip plays, and applied when the next
    // clip starts.
    const std::string list = Write("two.ram", Clip("a.rm") + "\n" + Clip("b.rm") + "\n");
    struct Case {
        const char* what;
        bool whileNextBuffers;  // else before the next clip is opened
        bool resumeBeforeItPlays;
    } cases[] = {{"before the next clip opens", false, false},
                 {"while the next clip buffers", true, false},
                 {"and Play before the next clip plays", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake->opened.clear();
        fake->calls.clear();
        control->PutSource(list);
        control->Play();
        fake->RaisePlayState(PlayState::Waiting);
        fake->RaisePlayState(PlayState::Playing);
        fake->RaisePlayState(PlayState::Stopped);  // the first clip ended
        if (c.whileNextBuffers) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return fake->opened.size() == 2; }, 2000));
            fake->RaisePlayState(PlayState::Waiting);
        }
        // Pause stays offered between clips, even with nothing playing.
        EXPECT_TRUE(control->CanPause());
        events.log.clear();
        control->Pause();
        EXPECT_EQ(control->State(), RealState::Paused);
        EXPECT_EQ(events.log.back(), "status:Paused");
        ASSERT_TRUE(QTest::qWaitFor([&] { return fake->opened.size() == 2; }, 2000));
        // In the case where the pause came before the open, the second clip now starts to buffer.
        if (!c.whileNextBuffers) fake->RaisePlayState(PlayState::Waiting);
        if (c.resumeBeforeItPlays) {
            control->Play();
            // Play before the clip starts cancels the held pause, and the state is buffering
            // again.
            EXPECT_EQ(control->State(), RealState::Buffering);
        }
        fake->calls.clear();
        fake->RaiseOpenState(OpenState::Open);
        fake->RaisePlayState(PlayState::Playing);
        if (c.resumeBeforeItPlays) {
            // The pause was cancelled, so nothing is sent when the clip starts.
            EXPECT_EQ(fake->calls, std::vector<std::string>{});
            EXPECT_EQ(control->State(), RealState::Playing);
        } else {
            // The player is told to pause as the clip starts; it says so.
            EXPECT_EQ(fake->calls, std::vector<std::string>{"pause"});
            fake->RaisePlayState(PlayState::Paused);
            EXPECT_EQ(control->State(), RealState::Paused);
            // The held pause is sent as the clip starts, so no "Playing" text is shown between the
            // two pauses.
            EXPECT_EQ(std::count(events.log.begin(), events.log.end(), "status:Playing"), 0);
            control->Play();
            EXPECT_EQ(fake->calls.back(), "play");
        }
        // Stops the play so the next case starts from a stopped control.
        control->Stop();
    }
}

TEST_F(RealSequenceFixture, ListsOnAWebServerAreFetchedAndResolvedAgainstTheirAddress) {
    LocalHttpServer server;
    ASSERT_TRUE(server.ok());
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    // Against /shows/: a.rm becomes /shows/a.rm, ../b.ra becomes /b.ra and /c.rm becomes the root.
    // The file address and the self-reference are dropped, leaving three clips.
    server.Serve("/shows/show.smi",
                 "<smil><body><video src='a.rm'/><audio src='../b.ra'/><ref src='/c.rm'/>"
                 "<ref src='file:///etc/passwd'/><ref src='show.smi'/></body></smil>",
                 "application/smil");
    // A list from the web plays only web addresses. The local path and the file address are passed
    // over.
    server.Serve("/lists/list.ram",
                 "/local/a.rm\nfile:///local/b.rm\n" + QByteArray(base.c_str()) + "/x.rm\n",
                 "audio/x-pn-realaudio");
    // The redirect leads to /shows/show.smi, and the clips are resolved there, not against
    // /moved.smi.
    server.ServeRaw("/moved.smi",
                    "HTTP/1.1 302 Found\r\nLocation: /shows/show.smi\r\nContent-Length: 0\r\n"
                    "Connection: close\r\n\r\n");
    // "<smil><body>" is 12 bytes, so the first entry is named c12.ra. Each later name is the
    // length reached so far.
    std::string many = "<smil><body>";
    while (many.size() < 300000) many += "<audio src='c" + std::to_string(many.size()) + ".ra'/>";
    server.Serve("/huge.smi", QByteArray::fromStdString(many), "application/smil");
    server.Stall("/stalled.smi");
    // An error page longer than a list is ever read, that looks like one.
    std::string errorPage;
    while (errorPage.size() < 100000) errorPage += base + "/error.rm\n";
    server.ServeRaw("/gone.ram", QByteArray::fromStdString("HTTP/1.1 404 Not Found\r\nContent-Length: " +
                                                           std::to_string(errorPage.size()) +
                                                           "\r\nConnection: close\r\n\r\n" + errorPage));

    const std::vector<std::string> show = {base + "/shows/a.rm", base + "/b.ra", base + "/c.rm"};
    struct Case {
        std::string source;
        std::vector<std::string> clips;
        std::string error;
    };
    const Case cases[] = {
        {base + "/shows/show.smi", show, ""},
        {base + "/moved.smi", show, ""},                   // resolved where the presentation was found
        {base + "/lists/list.ram", {base + "/x.rm"}, ""},  // never a local file
        {base + "/missing.smi", {}, MpvRealControl::kListDownloadText},
        {base + "/gone.ram", {}, MpvRealControl::kListDownloadText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        events.log.clear();
        fake->opened.clear();
        control->PutSource(c.source);
        control->Play();
        // While the list downloads, the state goes from stopped to contacting (0>1), then names
        // the host.
        EXPECT_EQ(events.log.front(), "state:0>1");  // contacting while the list comes
        EXPECT_EQ(events.log.at(1), "contacting:127.0.0.1");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake->opened.empty() || Ended(); }, 10000));
        RunToTheEnd();
        EXPECT_EQ(fake->opened, c.clips);
        if (!c.error.empty()) {
            EXPECT_NE(std::find(events.log.begin(), events.log.end(), "error:" + c.error), events.log.end());
        }
        EXPECT_EQ(events.log.back(), "status:Stopped");
    }

    // A presentation far larger than the bytes read: its first clips.
    fake->opened.clear();
    control->PutSource(base + "/huge.smi");
    control->Play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fake->opened.empty(); }, 10000));
    // Only the first bytes are read, yet the clips they name still play, starting with c12.ra.
    EXPECT_EQ(fake->opened.front(), base + "/c12.ra");
    control->Stop();

    // A stop while the list is on its way ends the play; nothing opens later.
    fake->opened.clear();
    events.log.clear();
    control->PutSource(base + "/stalled.smi");
    control->Play();
    // Stop is called only once the server has the request, so the download is really in progress.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests() > 0; }, 5000));
    control->Stop();
    EXPECT_EQ(events.log.back(), "status:Stopped");
    EXPECT_EQ(control->State(), RealState::Stopped);
    QTest::qWait(100);
    EXPECT_TRUE(fake->opened.empty());
}

// A list from a server that never stops is read to its first 64 KiB and no
// further, and plays what those bytes name; one that goes silent after its
// headers or sends a byte at a time fails with the download error at the
// deadline.
TEST_F(RealSequenceFixture, ListsFromServersWithoutEndEndAtTheCapOrTheDeadline) {
    // A 300 ms deadline keeps the stalled and dripping cases short.
    control->SetListFetchDeadline(300);
    // 128-byte lines, each naming its own clip: the first 64 KiB hold exactly 512.
    QByteArray lines;
    for (int i = 0; i < 2000; ++i) {
        // The prefix is 20 bytes, plus 5 digits and '-', making 26. It is padded with x to 124,
        // then ".rm\n" makes 128. The addresses are only recorded by the fake and never opened.
        QByteArray line = "http://127.0.0.1:9/c" + QByteArray::number(i).rightJustified(5, '0') + "-";
        line += QByteArray(128 - line.size() - 4, 'x') + ".rm\n";
        lines += line;
    }
    // 512 × 128 = 65536 bytes, so the cap holds exactly lines c00000 to c00511.
    ASSERT_EQ(RealPlayList::kMaxBytes, 512u * 128u);
    struct Case {
        const char* name;
        FakeHttpServer::Mode mode;
        std::size_t clips;  // 0: the download error
    } cases[] = {
        {"endless", FakeHttpServer::Mode::Endless, 512},
        {"headers then silence", FakeHttpServer::Mode::Stall, 0},
        {"a byte at a time", FakeHttpServer::Mode::Drip, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHttpServer server(lines, c.mode);
        events.log.clear();
        fake->opened.clear();
        control->PutSource(server.baseUrl() + "/list.ram");
        control->Play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !fake->opened.empty() || Ended(); }, 10000));
        // Up to 2000 clips are driven, more than the 512 expected, so a cap that failed to stop
        // would show in the count.
        for (int guard = 0; guard < 2000 && !Ended(); ++guard) RunOpenClip();
        EXPECT_EQ(fake->opened.size(), c.clips);
        if (c.clips > 0) {
            // The first 26 bytes identify the 512th line, number 00511.
            EXPECT_EQ(fake->opened.back().substr(0, 26), "http://127.0.0.1:9/c00511-");
        } else {
            EXPECT_NE(std::find(events.log.begin(), events.log.end(),
                                std::string("error:") + MpvRealControl::kListDownloadText),
                      events.log.end());
        }
        EXPECT_EQ(events.log.back(), "status:Stopped");
    }
}

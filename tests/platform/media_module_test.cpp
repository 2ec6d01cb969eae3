// The media module is loaded on first use only, and what it gives is the
// real control and probe.
#include "media/media_player_control.h"
#include "platform/media_module.h"
#include "support/test_media.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using myravia::test::TestMedia;

namespace {

// Reads this process's memory map and reports whether the name appears anywhere in it; if the map
// cannot be opened, the answer is false.
bool Mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

}  // namespace

TEST(MediaModule, LoadsOnFirstUseAndThenProbesAndPlays) {
    if (!TestMedia::FfmpegAvailable()) GTEST_SKIP() << "the ffmpeg program is needed";
    ASSERT_FALSE(MediaModule::ModulePath().empty()) << "the module was built beside the tests";
    // The module must still be unloaded here, so nothing earlier in this process may have called
    // into MediaModule.
    EXPECT_FALSE(MediaModule::Loaded());
    EXPECT_FALSE(Mapped("libmpv")) << "nothing has asked for the module yet";

    TestMedia media;
    const std::string mp3 = media.TaggedMp3("tagged.mp3", 2.0, "Test Artist", "(c) 2026 Test");
    MediaHeaderFacts facts;
    // This first probe is what loads the module, after which libmpv shows up in the map.
    ASSERT_TRUE(MediaModule::ProbeHeader(mp3, facts));
    EXPECT_TRUE(MediaModule::Loaded());
    EXPECT_TRUE(Mapped("libmpv"));
    ASSERT_TRUE(facts.lengthSeconds);
    EXPECT_EQ(*facts.lengthSeconds, 2);
    ASSERT_TRUE(facts.author);
    EXPECT_EQ(*facts.author, "Test Artist");

    MediaHeaderFacts none;
    // Plain text under an .mp3 name must fail to probe.
    EXPECT_FALSE(MediaModule::ProbeHeader(media.WriteBytes("text.mp3", "not a media file"), none));

    MpvControl::Options options;
    // With video output off and nullAudio set, the control needs no display or sound device.
    options.videoOutput = false;
    options.nullAudio = true;
    std::unique_ptr<MediaPlayerControl> control = MediaModule::CreateControl(options);
    ASSERT_NE(control, nullptr);
    control->Open(media.SineWav("tone.wav", 1.0));
    // qWaitFor keeps the Qt event loop running for up to 10000 ms until the 1 s clip's duration
    // passes 0.5.
    EXPECT_TRUE(QTest::qWaitFor([&] { return control->GetDuration() > 0.5; }, 10000))
        << "the clip opened through the module's control";
}

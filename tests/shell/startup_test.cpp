/*
 * Tests the single-instance channel and the splash screen. The channel tests cover which part of a
 * second start's command line is sent, and how a path handed over a local socket reaches the
 * listening first player. The splash tests check that the splash goes on the first key press or
 * after its own time.
 */
#include "shell/instance_channel.h"
#include "shell/splash_screen.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;

TEST(InstanceChannel, PayloadOfASecondStart) {
    struct Case { const char* commandLine; const char* payload; };
    // A leading play switch in any case is dropped and /Uninstall sends nothing. Quotes stay in
    // the payload.
    const Case cases[] = {
        {"", ""},
        {"some clip.mp4", "some clip.mp4"},                       // no slash: unchanged
        {"/play \"/media/My Clip.mp4\"", "\"/media/My Clip.mp4\""},  // the receiver removes the quotes
        {"/PLAY a.mp4", "a.mp4"},
        {"/Uninstall", ""},
        {"/media/Clip.MP4", "/media/Clip.MP4"},                   // a native path keeps its case
    };
    for (const Case& c : cases) EXPECT_EQ(InstanceChannel::Payload(c.commandLine), c.payload) << c.commandLine;
    // 259 characters fit, and 260 give an empty payload.
    EXPECT_EQ(InstanceChannel::Payload(std::string(259, 'a')).size(), 259u);
    EXPECT_EQ(InstanceChannel::Payload(std::string(260, 'a')), "");  // too long for the block
}

TEST(InstanceChannel, SecondStartHandsOverToTheFirst) {
    QTemporaryDir dir;
    const std::string name = QDir(dir.path()).filePath("player.socket").toStdString();
    InstanceChannel second(name);
    // The hand-over fails when nobody listens on the name.
    EXPECT_FALSE(second.HandOver("nobody.mp4", 300));  // no player runs

    EXPECT_FALSE(second.IsOtherRunning());
    InstanceChannel first(name);
    std::vector<std::string> received;
    // Once first listens, other channels see a player running, and a further Listen on the same
    // name fails.
    ASSERT_TRUE(first.Listen([&](const std::string& p) { received.push_back(p); }));
    EXPECT_TRUE(second.IsOtherRunning());
    InstanceChannel third(name);
    EXPECT_FALSE(third.Listen([](const std::string&) {}));  // the name is taken

    ASSERT_TRUE(second.HandOver("\"/media/My Clip.mp4\""));
    // qWaitFor runs the event loop so the listener's callback can fire. The receiver has removed
    // the quotes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !received.empty(); }, 3000));
    EXPECT_EQ(received[0], "/media/My Clip.mp4");
    // An empty payload still arrives, as an empty string.
    ASSERT_TRUE(second.HandOver(""));
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, 3000));
    EXPECT_EQ(received[1], "");
}

TEST(SplashScreen, GoesOnTheFirstPressWhichIsSwallowed) {
    QLineEdit edit;
    edit.show();
    SplashScreen splash;
    splash.show();
    EXPECT_TRUE(splash.isShowing());
    // The first press only hides the splash and is swallowed, so the edit stays empty until the
    // second press.
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_FALSE(splash.isShowing());
    EXPECT_EQ(edit.text(), "");
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(edit.text(), "b");
}

TEST(SplashScreen, GoesAfterItsTime) {
    SplashScreen splash;
    splash.show();
    bool gone = false;
    QObject::connect(&splash, &SplashScreen::gone, [&] { gone = true; });
    // The splash's own timer must emit gone within 4 s.
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone; }, 4000));
    EXPECT_FALSE(splash.isShowing());
}

#include "app/single_instance.h"
#include "app/splash_screen.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace myravia;

TEST(SingleInstance, SecondStartHandsOverToTheFirst) {
    QTemporaryDir dir;
    const QString name = QDir(dir.path()).filePath("player.socket");
    SingleInstance second(name);
    std::string error;
    EXPECT_FALSE(second.handOver("nobody.mp4", &error));  // no player runs
    EXPECT_FALSE(second.isRunning());

    SingleInstance first(name);
    std::vector<QString> received;
    QObject::connect(&first, &SingleInstance::pathReceived, [&](const QString& p) { received.push_back(p); });
    ASSERT_TRUE(first.listen());
    EXPECT_TRUE(second.isRunning());
    SingleInstance third(name);
    EXPECT_FALSE(third.listen());  // the name is taken by a live player

    // The sender waits for the receiver's answer, so it runs beside this event loop.
    auto send = [&](const std::string& payload) {
        std::atomic<int> result{-1};
        std::thread t([&] { result = SingleInstance(name).handOver(payload) ? 1 : 0; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return result != -1; }, 5000));
        t.join();
        return result == 1;
    };
    ASSERT_TRUE(send("\"/media/My Clip.mp4\""));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "/media/My Clip.mp4");
    ASSERT_TRUE(send(""));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "");
    EXPECT_FALSE(second.handOver(std::string(4097, 'a'), &error));
    EXPECT_NE(error.find("too long"), std::string::npos);
    EXPECT_TRUE(send(std::string(4096, 'a')));
    EXPECT_EQ(received.back().size(), 4096);
}

TEST(SingleInstance, HandOverBlocksAreChecked) {
    std::string payload;
    EXPECT_TRUE(SingleInstance::decode(SingleInstance::encode("/a b.mp3"), payload));
    EXPECT_EQ(payload, "/a b.mp3");
    QByteArray badTag = SingleInstance::encode("x");
    badTag[0] = 1;
    QByteArray noTerminator = SingleInstance::encode("xy");
    noTerminator[noTerminator.size() - 1] = 'z';
    QByteArray shortBody = SingleInstance::encode("xyz").chopped(1);
    QByteArray huge = SingleInstance::encode("x");
    huge[4] = '\xff';
    huge[5] = '\xff';
    for (const QByteArray& bad : {badTag, noTerminator, shortBody, huge, QByteArray("abc")})
        EXPECT_FALSE(SingleInstance::decode(bad, payload));
    // Text after an embedded zero is not part of the path.
    EXPECT_TRUE(SingleInstance::decode(SingleInstance::encode(std::string("/a\0/etc", 7)), payload));
    EXPECT_EQ(payload, "/a");
}

TEST(SplashScreen, GoesOnTheFirstPressWhichIsSwallowed) {
    QLineEdit edit;
    edit.show();
    SplashScreen splash;
    splash.show();
    EXPECT_TRUE(splash.isShowing());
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone; }, 4000));
    EXPECT_FALSE(splash.isShowing());
}

/*
 * Checks the two ways the splash screen goes away: on the first key press, which the focused field
 * never receives, and on its own once its time runs out, when it raises Gone.
 */
#include "app/splash_screen.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;

TEST(SplashScreen, GoesOnTheFirstPressWhichIsSwallowed) {
    QLineEdit edit;
    edit.show();
    SplashScreen splash;
    splash.show();
    EXPECT_TRUE(splash.IsShowing());
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_FALSE(splash.IsShowing());
    // The press that closed the splash typed nothing; only the next press reaches the field.
    EXPECT_EQ(edit.text(), "");
    QTest::keyClick(&edit, Qt::Key_B);
    EXPECT_EQ(edit.text(), "b");
}

TEST(SplashScreen, GoesAfterItsTime) {
    SplashScreen splash;
    splash.show();
    bool gone = false;
    QObject::connect(&splash, &SplashScreen::Gone, [&] { gone = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return gone; }, 4000));
    EXPECT_FALSE(splash.IsShowing());
}

/*
 * Tests SkinPane, a window that takes its natural size from the skin bitmap less the last row and
 * column. Cyan pixels fall outside its shape. It stretches at tears read from the skin
 * description, snaps back when made smaller, and reloads when SkinManager applies or removes a
 * skin. The tests also cover how button commands and right-clicks turn into signals. Each test
 * constructs the pane with a SkinFixture's manager, after writing any bitmaps and description
 * files into the fixture's skin folder.
 */
#include "skin/skin_button.h"
#include "skin/skin_ids.h"
#include "skin/skin_pane.h"
#include "support/skin_fixture.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using namespace myravia::test;

namespace {

// A 41 by 31 window bitmap: face everywhere except a cyan notch at the
// top-right corner (5 by 5) and the margin row and column.
QImage paneBitmap(QRgb face = 0xFF336699) {
    // solid and kCyan come from the fixture support header.
    QImage img = solid(41, 31, face);
    // Column 40 and row 30 are the margin, so the natural size comes out as 40 by 30.
    for (int y = 0; y < 31; ++y) img.setPixel(40, y, kCyan);
    for (int x = 0; x < 41; ++x) img.setPixel(x, 30, kCyan);
    // The notch covers x 35 to 39 and y 0 to 4, right of the left tear at 20, so horizontal
    // stretching moves it.
    for (int y = 0; y < 5; ++y)
        for (int x = 35; x < 40; ++x) img.setPixel(x, y, kCyan);
    return img;
}

// The Config fields are section name, bitmap file, built-in resource id, tears (left 20, top 15,
// right 20, bottom 15) and kind.
SkinPane::Config testConfig(SkinPane::Kind kind = SkinPane::Kind::Pane) {
    return SkinPane::Config{"TestPane", "testpane.bmp", skin_ids::kPlayerBitmap, SkinTears{20, 15, 20, 15},
                            kind};
}

}  // namespace

// The bitmap is written as TestPane.bmp while the config names testpane.bmp, so the lookup must
// ignore case.
TEST(SkinPane, NaturalSizeShapeAndGrip) {
    SkinFixture fx;
    fx.useSkinFolder();
    fx.writeBitmap(QStringLiteral("TestPane.bmp"), paneBitmap());
    SkinPane pane(testConfig(), nullptr, &fx.manager());
    EXPECT_EQ(pane.NaturalSize(), QSize(40, 30));
    EXPECT_EQ(pane.size(), QSize(40, 30));
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    EXPECT_EQ(pane.CurrentSize(), QSize(40, 30));
    // (37, 2) lies inside the cyan notch.
    EXPECT_FALSE(pane.Shape().contains(QPoint(37, 2)));  // the notch
    EXPECT_TRUE(pane.Shape().contains(QPoint(37, 6)));
    // The pane grip is 20 by 20 with its corner at width - 21 and height - 21: 40 - 21 = 19 and 30
    // - 21 = 9.
    EXPECT_EQ(pane.GripRect(), QRect(19, 9, 20, 20));
    // The widget mask is set to exactly the computed shape.
    EXPECT_EQ(pane.mask(), pane.Shape());
}

TEST(SkinPane, StretchesAtItsTearsAndSnapsBack) {
    SkinFixture fx;
    fx.useSkinFolder();
    fx.writeBitmap(QStringLiteral("testpane.bmp"), paneBitmap());
    SkinPane pane(testConfig(), nullptr, &fx.manager());
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // Extras are the size beyond natural: 50 - 40 = 10 and 42 - 30 = 12.
    pane.resize(50, 42);
    EXPECT_EQ(pane.ExtraX(), 10);
    EXPECT_EQ(pane.ExtraY(), 12);
    EXPECT_EQ(pane.CurrentSize(), QSize(50, 42));
    // The notch is right of the tear: it moves 10 to the right.
    EXPECT_FALSE(pane.Shape().contains(QPoint(47, 2)));
    // The old notch spot is now face, because the notch moved to x 45 to 49. The grip follows: 50
    // - 21 = 29 and 42 - 21 = 21.
    EXPECT_TRUE(pane.Shape().contains(QPoint(37, 2)));
    EXPECT_EQ(pane.GripRect(), QRect(29, 21, 20, 20));
    // Smaller than the natural size: back to the natural size.
    pane.resize(20, 10);
    EXPECT_EQ(pane.size(), QSize(40, 30));
    // Each dimension snaps on its own: width 10 is below 40 and becomes 40, while height 100 is
    // already above 30 and stays.
    EXPECT_EQ(pane.SnapToNatural(QSize(10, 100)), QSize(40, 100));
    EXPECT_EQ(pane.ExtraX(), 0);
    EXPECT_EQ(pane.CurrentSize(), QSize(40, 30));
}

// For the main-window kind, the extra width is rounded down to an even number, here 7 to 6, so it
// can be shared between two tears. The main-window grip is 27 by 20 at width - 28 and height - 21:
// 46 - 28 = 18 and 30 - 21 = 9.
TEST(SkinPane, MainWindowGrowsEvenly) {
    SkinFixture fx;
    fx.useSkinFolder();
    fx.writeBitmap(QStringLiteral("testpane.bmp"), paneBitmap());
    // Only the left and right tears are overridden; top and bottom keep the config's 15.
    fx.writeIni("[TestPane]\nTearLeft=10\nTearRight=30\n");
    SkinPane window(testConfig(SkinPane::Kind::MainWindow), nullptr, &fx.manager());
    EXPECT_EQ(window.Tears(), (SkinTears{10, 15, 30, 15}));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(47, 30);  // 7 wider than natural
    EXPECT_EQ(window.ExtraX(), 6);
    EXPECT_EQ(window.CurrentSize().width(), 46);
    EXPECT_EQ(window.GripRect(), QRect(46 - 28, 30 - 21, 27, 20));
}

TEST(SkinPane, DefaultTearsAreTheMiddleOfTheBitmap) {
    SkinFixture fx;
    fx.useSkinFolder();
    fx.writeBitmap(QStringLiteral("testpane.bmp"), paneBitmap());
    SkinPane::Config c = testConfig();
    // With no tears in the config, they default to the middle of the bitmap. For 41 by 31 that is
    // (41 - 1) / 2 = 20 and (31 - 1) / 2 = 15.
    c.tears.reset();
    SkinPane pane(c, nullptr, &fx.manager());
    EXPECT_EQ(pane.Tears(), (SkinTears{20, 15, 20, 15}));
}

// Out-of-range tears are clamped into the bitmap: left becomes 0 and top becomes 31, the bitmap
// height. A stretched pane still has a shape and can be grabbed. A bitmap file that is not an
// image falls back to the built-in one, and a pane with neither keeps an empty shape and mask.
TEST(SkinPane, HostileTearsAndMissingBitmaps) {
    SkinFixture fx;
    fx.useSkinFolder();
    fx.writeBitmap(QStringLiteral("testpane.bmp"), paneBitmap());
    // These values sit at the limits of a 32-bit int or far past the bitmap size.
    fx.writeIni("[TestPane]\nTearLeft=-2147483648\nTearTop=2147483647\nTearRight=99999999\n");
    SkinPane pane(testConfig(), nullptr, &fx.manager());
    EXPECT_EQ(pane.Tears().left, 0);
    EXPECT_EQ(pane.Tears().top, 31);
    pane.show();
    pane.resize(300, 300);
    EXPECT_FALSE(pane.Shape().isEmpty());
    pane.grab();
    // A bitmap that is not an image: the built-in one is used.
    fx.writeSkinFile(QStringLiteral("testpane.bmp"), "BM garbage");
    // The skin folder is applied again so the pane reloads and meets the unreadable file.
    fx.manager().ApplySkinFolder(fx.skinDir().toStdString());
    // The built-in player bitmap is 380 by 224, one pixel larger each way than the 379 by 223
    // natural size below.
    EXPECT_EQ(pane.WindowBitmap().size(), QSize(380, 224));
    // No bitmap at all: the window keeps no outline.
    SkinPane bare(SkinPane::Config{"Bare", "bare.bmp", 0, std::nullopt, SkinPane::Kind::Pane}, nullptr,
                  &fx.manager());
    bare.resize(50, 50);
    bare.show();
    EXPECT_TRUE(bare.Shape().isEmpty());
    EXPECT_TRUE(bare.mask().isEmpty());
    bare.grab();
}

// The pane keeps its current pixel size across a skin change, so its extra is recomputed against
// the new natural size. ExtraX goes from 420 - 379 = 41 to 420 - 40 = 380. RemoveSkin returns to
// the built-in bitmap and stores an empty folder.
TEST(SkinPane, ReloadsWhenTheSkinChanges) {
    SkinFixture fx;
    QWidget host;
    host.resize(500, 400);
    SkinPane pane(
        SkinPane::Config{"Player", "mv_player.bmp", skin_ids::kPlayerBitmap, SkinTears{190, 154, 190, 154}},
        &host, &fx.manager());
    EXPECT_EQ(pane.NaturalSize(), QSize(379, 223));  // built-in
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    pane.resize(420, 260);
    EXPECT_EQ(pane.ExtraX(), 41);
    QSignalSpy about(&fx.manager(), &SkinManager::AboutToReloadSkin);
    QSignalSpy done(&fx.manager(), &SkinManager::SkinReloaded);
    fx.writeBitmap(QStringLiteral("mv_player.bmp"), paneBitmap(0xFF884422));
    fx.writeIni("[Player]\nTearLeft=3\n");
    fx.manager().ApplySkinFolder(fx.skinDir().toStdString());
    // A single apply emits each reload signal once.
    EXPECT_EQ(about.count(), 1);
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(pane.NaturalSize(), QSize(40, 30));
    EXPECT_EQ(pane.Tears().left, 3);
    EXPECT_EQ(pane.ExtraX(), 420 - 40);
    EXPECT_EQ(SettingsStore(fx.path("settings.ini")).readString("Settings", "SkinFolder"),
              fx.skinDir().toStdString());
    fx.manager().RemoveSkin();
    EXPECT_EQ(pane.NaturalSize(), QSize(379, 223));
    // The default "x" separates a stored empty value from a missing key.
    EXPECT_EQ(SettingsStore(fx.path("settings.ini")).readString("Settings", "SkinFolder", "x"), "");
}

// ChangeSkin, whether pressed on a button or passed straight to OnButtonCommand, goes out through
// CommandToMainWindow, and so does RemoveSkin. Any other id, here 112, goes through
// CommandRequested. A mouse press alone is enough to send the command.
TEST(SkinPane, SkinCommandsGoToTheMainWindow) {
    SkinFixture fx;
    QWidget host;
    SkinPane pane(testConfig(), &host, &fx.manager());
    QSignalSpy toMain(&pane, &SkinPane::CommandToMainWindow);
    QSignalSpy own(&pane, &SkinPane::CommandRequested);
    SkinButton change;
    ASSERT_TRUE(change.Create(&pane, ToCommandId(SkinCommand::ChangeSkin), 5, 5, solid(10, 10, 0xFF555555),
                              ButtonLayout{10, 10, 0, 0, 0, 0, 0, 0, 0, 0}));
    SkinButton play;
    ASSERT_TRUE(play.Create(&pane, CommandId{112}, 30, 5, solid(10, 10, 0xFF555555),
                            ButtonLayout{10, 10, 0, 0, 0, 0, 0, 0, 0, 0}));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QTest::mousePress(&change, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mousePress(&play, Qt::LeftButton, {}, QPoint(3, 3));
    pane.OnButtonCommand(ToCommandId(SkinCommand::RemoveSkin), nullptr);
    ASSERT_EQ(toMain.count(), 2);
    EXPECT_EQ(toMain.at(0).at(0).value<CommandId>(), ToCommandId(SkinCommand::ChangeSkin));
    EXPECT_EQ(toMain.at(1).at(0).value<CommandId>(), ToCommandId(SkinCommand::RemoveSkin));
    ASSERT_EQ(own.count(), 1);
    EXPECT_EQ(own.at(0).at(0).value<CommandId>(), CommandId{112});
}

// A right press alone asks for nothing; the release asks for the menu at the global position of
// the click. A keyboard context-menu event asks for it at local point (5, 5), mapped to global.
TEST(SkinPane, RightButtonReleaseAsksForTheContextMenu) {
    SkinFixture fx;
    QWidget host;
    host.resize(500, 300);
    SkinPane pane(testConfig(), &host, &fx.manager());
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QSignalSpy menu(&pane, &SkinPane::ContextMenuRequested);
    QTest::mousePress(&pane, Qt::RightButton, {}, QPoint(30, 40));
    EXPECT_EQ(menu.count(), 0);
    QTest::mouseRelease(&pane, Qt::RightButton, {}, QPoint(30, 40));
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.at(0).at(0).toPoint(), pane.mapToGlobal(QPoint(30, 40)));
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), QPoint(0, 0));
    QApplication::sendEvent(&pane, &key);
    ASSERT_EQ(menu.count(), 2);
    EXPECT_EQ(menu.at(1).at(0).toPoint(), pane.mapToGlobal(QPoint(5, 5)));
}

#include "skin/skin_button.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace myravia;

namespace {

constexpr QRgb kCyan = 0xFF00FFFF;

// Four 10 by 10 looks side by side: normal, raised, pushed, disabled, each its
// own colour. The raised look has its top-left quarter cut away.
QImage fourLooks() {
    QImage img(40, 10, QImage::Format_RGB32);
    const QRgb colours[4] = {0xFF101010, 0xFF202020, 0xFF303030, 0xFF404040};
    for (int look = 0; look < 4; ++look)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) img.setPixel(look * 10 + x, y, colours[look]);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) img.setPixel(10 + x, y, kCyan);
    return img;
}

const ButtonLayout kLayout{10, 10, 0, 0, 10, 0, 20, 0, 30, 0};

struct Board {
    QWidget window;
    SkinButton a;
    SkinButton b;
    Board() {
        window.resize(100, 40);
        EXPECT_TRUE(a.Create(&window, CommandId{1}, 10, 10, fourLooks(), kLayout));
        EXPECT_TRUE(b.Create(&window, CommandId{2}, 20, 10, fourLooks(), kLayout));  // right next to a
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

}  // namespace

TEST(SkinButton, LookChoice) {
    Board board;
    SkinButton& a = board.a;
    EXPECT_EQ(a.CurrentLook(), QPoint(0, 0));
    a.SetLatched(true);
    EXPECT_EQ(a.CurrentLook(), QPoint(20, 0));
    QTest::mouseMove(&a, QPoint(7, 7));
    EXPECT_TRUE(a.IsHover());
    EXPECT_EQ(a.CurrentLook(), QPoint(10, 0));  // raised even when latched
    // The outline follows the look: the raised look's cut-away corner is not part of the button.
    EXPECT_FALSE(a.mask().contains(QPoint(2, 2)));
    EXPECT_TRUE(a.mask().contains(QPoint(7, 7)));
    a.Enable(false);
    EXPECT_EQ(a.CurrentLook(), QPoint(30, 0));
    EXPECT_TRUE(a.mask().contains(QPoint(2, 2)));
    a.Enable(true);
    a.Release();
    EXPECT_FALSE(a.IsHover());
    EXPECT_EQ(a.CurrentLook(), QPoint(20, 0));
    a.SetLatched(false);
    EXPECT_EQ(a.CurrentLook(), QPoint(0, 0));
}

TEST(SkinButton, MovingOntoTheNeighbourHandsHoverOver) {
    Board board;
    QTest::mouseMove(&board.a, QPoint(5, 5));
    ASSERT_TRUE(board.a.IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), &board.a);
    // The move onto b still reaches a, which holds the mouse: a lets go first.
    QTest::mouseMove(&board.window, QPoint(25, 15));
    EXPECT_FALSE(board.a.IsHover());
    EXPECT_NE(QWidget::mouseGrabber(), &board.a);
    EXPECT_EQ(board.a.CurrentLook(), QPoint(0, 0));
    // The next move over b gives b the hover.
    QTest::mouseMove(&board.window, QPoint(26, 15));
    EXPECT_TRUE(board.b.IsHover());
    EXPECT_FALSE(board.a.IsHover());
    EXPECT_EQ(QWidget::mouseGrabber(), &board.b);
    board.b.Release();
}

TEST(SkinButton, DisabledUnderTheMouseShowsTheDisabledLook) {
    Board board;
    QTest::mouseMove(&board.a, QPoint(5, 5));
    ASSERT_TRUE(board.a.IsHover());
    board.a.Enable(false);
    EXPECT_EQ(board.a.CurrentLook(), QPoint(30, 0));
    QTest::mouseMove(&board.window, QPoint(16, 16));
    QTest::mouseMove(&board.window, QPoint(17, 16));
    EXPECT_EQ(board.a.CurrentLook(), QPoint(30, 0));
}

TEST(SkinButton, ThePressFiresAndDraggingAwayDoesNotCancel) {
    Board board;
    QSignalSpy fired(&board.a, &SkinButton::CommandIssued);
    QTest::mouseMove(&board.a, QPoint(5, 5));
    QTest::mousePress(&board.a, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(fired.count(), 1);
    EXPECT_EQ(fired.at(0).at(0).value<CommandId>(), CommandId{1});
    EXPECT_EQ(fired.at(0).at(1).value<SkinButton*>(), &board.a);
    EXPECT_FALSE(board.a.IsHover());  // the press drops the hover
    QTest::mouseMove(&board.window, QPoint(90, 35));
    QTest::mouseRelease(&board.window, Qt::LeftButton, {}, QPoint(90, 35));
    EXPECT_EQ(fired.count(), 1);
    // A right press is not a command.
    QTest::mousePress(&board.a, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(fired.count(), 1);
}

TEST(SkinButton, EmptyOrFullyCutBitmapsMakeNoButton) {
    QWidget owner;
    SkinButton button;
    EXPECT_FALSE(button.Create(&owner, CommandId{1}, 0, 0, QImage(), kLayout));
    QImage cyan(10, 10, QImage::Format_RGB32);
    cyan.fill(kCyan);
    EXPECT_FALSE(button.Create(&owner, CommandId{1}, 0, 0, cyan, kLayout));
}

TEST(SkinButton, RaisedLookCanBeMoved) {
    Board board;
    board.a.SetRaisedLook(20, 0);
    QTest::mouseMove(&board.a, QPoint(5, 5));
    EXPECT_EQ(board.a.CurrentLook(), QPoint(20, 0));
    board.a.Release();
}

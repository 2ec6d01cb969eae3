// Runs on a real X server (Xvfb): the window outline must really cut the window.
#include "skin/skin_ids.h"
#include "skin/skin_pane.h"
#include "support/skin_fixture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using namespace myravia::test;

namespace {

// The backdrop's fill colour: any screen pixel equal to it lies where the skinned window did not
// cover the backdrop.
constexpr QRgb kBehind = 0xFFFF00FF;
constexpr QRgb kFace = 0xFF1478C8;

// A frameless window filled with kBehind, placed under the skinned window so that cut-away parts
// show a known colour.
class Backdrop : public QWidget {
public:
    Backdrop() { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor::fromRgb(kBehind)); }
};

// 101 by 81: the top-left 30 by 30 corner and a hole at (40..59, 40..59) are
// cut away, and the notch at the top-right (80..99, 0..9) lies right of the tear.
QImage outlineBitmap() {
    // The last column and the last row are cyan too, so the visible face is 100 by 80. That is the
    // width the resize at the end widens by 40.
    QImage img = solid(101, 81, kFace);
    auto cut = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) img.setPixel(x, y, kCyan);
    };
    cut(0, 0, 30, 30);
    cut(40, 40, 60, 60);
    cut(80, 0, 100, 10);
    cut(100, 0, 101, 81);
    cut(0, 80, 101, 81);
    return img;
}

// Grabbing window 0 takes the whole screen. OR-ing in full alpha lets the result be compared with
// the opaque constants whatever alpha the grab carries.
QRgb screenPixel(const QPoint& p) {
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    return shot.pixel(p) | 0xFF000000;
}

}  // namespace

TEST(SkinnedWindowOnScreen, CyanShowsWhatLiesBehindAndTheFaceShowsTheSkin) {
    // Window shaping is checked against what the screen really shows, so any platform other than
    // xcb cannot run this test.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X server";
    SkinFixture fx;
    fx.useSkinFolder();
    fx.writeBitmap(QStringLiteral("shaped.bmp"), outlineBitmap());
    // The tear sits at x = 70 and y = 70. Widening the window stretches at the tear, so parts left
    // of x = 70 keep their place and parts right of it move.
    fx.writeIni("[Shaped]\nTearLeft=70\nTearTop=70\n");

    Backdrop behind;
    behind.setGeometry(0, 0, 400, 300);
    behind.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&behind));

    SkinPane window(SkinPane::Config{"Shaped", "shaped.bmp", skin_ids::kPlayerBitmap, std::nullopt}, nullptr,
                    &fx.manager());
    window.move(100, 100);
    window.show();
    window.raise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The backdrop covers 400 by 300 from the screen origin, so a window at 100,100 stays over it
    // even when widened to 140.
    const QPoint at = window.geometry().topLeft();

    // Polls for up to 3 s, because the shape and paint reach the screen some time after show() or
    // resize(). Only the first check of each phase waits; the rest assume the screen has caught
    // up.
    auto settle = [&](auto check) { return QTest::qWaitFor(check, 3000); };
    EXPECT_TRUE(settle([&] { return screenPixel(at + QPoint(70, 65)) == kFace; })) << "face pixel";
    EXPECT_EQ(screenPixel(at + QPoint(10, 10)), kBehind) << "cut-away corner";
    EXPECT_EQ(screenPixel(at + QPoint(50, 50)), kBehind) << "cut-away hole";
    EXPECT_EQ(screenPixel(at + QPoint(90, 5)), kBehind) << "notch";
    EXPECT_EQ(screenPixel(at + QPoint(35, 5)), kFace) << "face right of the corner";

    // Stretched 40 wider: the notch moves with the part right of the tear.
    window.resize(140, 80);
    // The notch at 80..99 moves 40 to the right, to 120..139, so x = 90 now shows face and x = 130
    // shows the notch. At x = 130, y = 60 lies right of the tear and below the notch, so it must
    // be face.
    EXPECT_TRUE(settle([&] { return screenPixel(at + QPoint(90, 5)) == kFace; }))
        << "face where the notch was";
    EXPECT_EQ(screenPixel(at + QPoint(130, 5)), kBehind) << "the notch, moved";
    EXPECT_EQ(screenPixel(at + QPoint(50, 50)), kBehind) << "the hole left of the tear stays";
    EXPECT_EQ(screenPixel(at + QPoint(130, 60)), kFace);
}

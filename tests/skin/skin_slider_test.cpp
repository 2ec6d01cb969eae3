/*
 * Tests the skinned progress and volume sliders. Pure checks drive the static track painter and
 * the direction-to-level mapping directly. Widget checks load the fixture's default skin, and one
 * loads a written skin folder, then read geometry, images and thumb placement. Mouse and key
 * events on shown windows check that releasing a drag, clicking and hovering reach the owner
 * through the signals and the hover flag.
 */
#include "skin/skin_ids.h"
#include "skin/skin_progress.h"
#include "skin/skin_volume.h"
#include "support/skin_fixture.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using namespace myravia::test;

namespace {

// A track whose columns tell where they came from (blue = column), with
// stretch marks in its top row.
QImage track(int width, int c1, int c2) {
    // Every pixel's blue is its own column and its green is 20 plus its row, so a painted pixel
    // names the source column it was copied from; this holds for widths up to 256.
    QImage img(width, 4, QImage::Format_RGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < width; ++x) img.setPixel(x, y, qRgb(10, 20 + y, x));
    // A negative column leaves that mark out, which is how the cases below build tracks with no
    // mark or a single mark.
    if (c1 >= 0) img.setPixel(c1, 0, kCyan);
    if (c2 >= 0) img.setPixel(c2, 0, kCyan);
    return img;
}

// The background is filled first, so any output pixel the painter leaves untouched keeps that fill
// and fails the column checks.
QImage paintTrack(const QImage& t, int controlWidth) {
    QImage out(controlWidth, t.height(), QImage::Format_RGB32);
    out.fill(0xFFFF00FF);
    QPainter p(&out);
    const auto [c1, c2] = SkinProgress::FindStretchColumns(t);
    SkinProgress::PaintTrack(p, t, c1, c2, controlWidth);
    return out;
}

// Row 2 is read because marks sit only in row 0, so this row holds the plain column values.
int column(const QImage& out, int x) { return qBlue(out.pixel(x, 2)); }

}  // namespace

// With marks at 10 and 20, the strip is the 8 columns 11 to 18. Output 0 to 8 copy 0 to 8. Output
// 9 to 70 cycle through the strip: 9 shows 11, 16 shows 18 and 17 shows 11 again. Output 71 to 109
// show source 21 to 59, which is 9 + 62 + 39 = 110 columns.
TEST(SkinProgress, FiftyPixelsWiderRepeatsTheMiddle) {
    const int c1 = 10, c2 = 20;
    const QImage t = track(60, c1, c2);
    const QImage out = paintTrack(t, 110);
    // Left end keeps its pixels.
    for (int x = 0; x <= c1 - 2; ++x) EXPECT_EQ(column(out, x), x) << x;
    // The middle strip (columns c1 + 1 to c2 - 2) fills from c1 - 1 up to the right end.
    const int strip = c2 - c1 - 2;
    const int rightStart = c2 + 50 + 1;
    for (int x = c1 - 1; x < rightStart; ++x) EXPECT_EQ(column(out, x), c1 + 1 + (x - (c1 - 1)) % strip) << x;
    // Right end keeps its pixels, moved 50 to the right.
    for (int x = rightStart; x < 110; ++x) EXPECT_EQ(column(out, x), x - 50) << x;
    // The marks themselves are never drawn.
    for (int x = 0; x < 110; ++x) EXPECT_NE(out.pixel(x, 0), kCyan) << x;
}

// The sampled columns lie outside 9 to 21, the span the marks affect, so at the image's own width
// they must map one to one.
TEST(SkinProgress, NaturalWidthShowsTheImageWithoutItsMarks) {
    const QImage t = track(60, 10, 20);
    const QImage out = paintTrack(t, 60);
    EXPECT_EQ(column(out, 5), 5);
    EXPECT_EQ(column(out, 40), 40);
    EXPECT_EQ(column(out, 59), 59);
}

// Each case lacks a usable strip: no mark, one mark, marks leaving no or a single column between
// them, or a mark at the image's edge. Each must fall back to scaling all 60 columns to 120, so
// output 60 shows about 30 and output 119 about 59, within 1 for rounding.
TEST(SkinProgress, TracksWithoutUsableMarksAreStretchedWhole) {
    struct Case {
        const char* name;
        int c1, c2;
    };
    const Case cases[] = {
        {"no marks", -1, -1},        {"one mark", 12, -1},        {"adjacent marks", 12, 13},
        {"marks two apart", 12, 14}, {"mark at column 0", 0, 20},
    };
    for (const Case& c : cases) {
        const QImage out = paintTrack(track(60, c.c1, c.c2), 120);
        EXPECT_EQ(column(out, 0), 0) << c.name;
        EXPECT_NEAR(column(out, 60), 30, 1) << c.name;
        EXPECT_NEAR(column(out, 119), 59, 1) << c.name;
    }
}

// The marks are -1 until the first paint finds them. With an 11-wide thumb on a 236-wide control,
// position 50 of 0..100 puts the thumb's left at (236 - 11) / 2 = 112, and position 100 puts its
// right edge on the last column, 235.
TEST(SkinProgress, MarksFoundOnFirstPaintAndThumbFollowsPosition) {
    SkinFixture fx;
    SkinProgress progress;
    progress.LoadSkin(fx.manager().Reader(), fx.manager().IniPath());
    EXPECT_EQ(progress.SkinArea(), (SkinRect{12, 182, 248, 190}));
    progress.resize(236, 8);
    progress.SetRange(0, 100);
    EXPECT_EQ(progress.FirstMark(), -1);
    progress.grab();  // paints once
    EXPECT_EQ(progress.FirstMark(), 33);
    EXPECT_EQ(progress.SecondMark(), 46);
    progress.SetPosition(50);
    EXPECT_EQ(progress.GetPosition(), 50);
    EXPECT_EQ(progress.ThumbRect(), QRect((236 - 11) / 2, 0, 11, 8));
    progress.SetPosition(100);
    EXPECT_EQ(progress.ThumbRect().right(), 235);
}

// A range of 0..225 on 236 pixels with the 11-wide thumb gives one position per pixel of travel,
// so the end position is checked against the pointer's movement in pixels. The signal must stay
// silent during the move and fire exactly once on release.
TEST(SkinProgress, LettingGoOfTheThumbTellsTheOwner) {
    SkinFixture fx;
    QWidget window;
    SkinProgress progress(&window);
    progress.LoadSkin(fx.manager().Reader(), fx.manager().IniPath());
    progress.setGeometry(0, 0, 236, 8);
    progress.SetRange(0, 225);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy released(&progress, &SkinProgress::ReleasedCapture);
    QTest::mousePress(&progress, Qt::LeftButton, {}, QPoint(105, 4));
    QTest::mouseMove(&progress, QPoint(155, 4));
    EXPECT_TRUE(released.isEmpty());
    QTest::mouseRelease(&progress, Qt::LeftButton, {}, QPoint(155, 4));
    EXPECT_EQ(released.count(), 1);
    EXPECT_NEAR(progress.GetPosition(), 150, 1);
}

// The cases show "LR" and "TB" giving 13 minus the position, while "RL", "BT", an unknown
// direction and an empty one pass the position through.
TEST(SkinVolume, LevelForEachDirection) {
    struct Case {
        const char* direction;
        int position;
        int level;
    };
    const Case cases[] = {{"LR", 13, 0}, {"LR", 0, 13}, {"TB", 4, 9}, {"RL", 13, 13},
                          {"BT", 3, 3},  {"XY", 5, 5},  {"", 7, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(SkinVolume::LevelFor(c.position, c.direction), c.level) << c.direction;
}

// In the written skin, Right 14 and Bottom 106 become exclusive edges: the width is 14 - 5 + 1 =
// 10 and the height is 106 - 6 + 1 = 101. As the vertical line's thumb length, the thumb's Height
// of 15 is used rather than its Width of 3.
TEST(SkinVolume, ReadsItsPlaceImagesAndThumb) {
    SkinFixture fx;
    SkinVolume volume;
    volume.LoadSkin(fx.manager().Reader(), fx.manager().IniPath());
    EXPECT_EQ(volume.minimum(), 0);
    EXPECT_EQ(volume.maximum(), 13);
    EXPECT_EQ(volume.orientation(), Qt::Horizontal);
    // Right and bottom edges become exclusive.
    EXPECT_EQ(volume.geometry(), QRect(290, 192, 88, 31));
    EXPECT_EQ(volume.BackgroundImage().size(), QSize(100, 32));
    EXPECT_EQ(volume.ThumbImage().size(), QSize(11, 24));
    EXPECT_EQ(volume.ThumbLength(), 11);
    EXPECT_EQ(volume.HoverTimer().interval(), 1000);
    EXPECT_TRUE(volume.HoverTimer().isActive());

    fx.useSkinFolder();
    fx.writeIni(
        "[VolumeLine]\nLeft=5\nTop=6\nRight=14\nBottom=106\nVertical=1\n[VolumeThumb]\nHeight=15\nWidth=3\n");
    fx.writeBitmap(QStringLiteral("VOLLINE.BMP"), solid(10, 101, 0xFF223344));
    volume.LoadSkin(fx.manager().Reader(), fx.manager().IniPath());
    EXPECT_EQ(volume.orientation(), Qt::Vertical);
    EXPECT_EQ(volume.geometry(), QRect(5, 6, 10, 101));
    EXPECT_EQ(volume.BackgroundImage().size(), QSize(10, 101));
    EXPECT_EQ(volume.ThumbImage().size(), QSize(11, 24));  // no thumb file: built-in
    EXPECT_EQ(volume.ThumbLength(), 15);
}

// The colour key around a thumb's knob shows the track beneath, in every skin.
TEST(SkinVolume, TheThumbsColourKeyShowsTheTrack) {
    // The 8-row thumb splits into two 4-row halves: row 1 holds the resting knob and row 5 the
    // hover knob. Every other pixel is the cyan key and must show the track colour beneath.
    SkinVolume volume;
    QImage thumb(4, 8, QImage::Format_RGB32);
    thumb.fill(kCyan);
    thumb.setPixel(1, 1, qRgb(200, 10, 10));  // the knob, resting
    thumb.setPixel(1, 5, qRgb(10, 200, 10));  // under the mouse
    volume.SetImages(solid(40, 8, 0xFF223344), thumb);
    volume.SetThumbLength(4);
    volume.resize(40, 8);
    volume.SetPosition(0);
    const QRect at = volume.ThumbRect();
    const QImage shot = volume.grab().toImage();
    EXPECT_EQ(shot.pixel(at.topLeft() + QPoint(1, 1)), qRgb(200, 10, 10));
    EXPECT_EQ(shot.pixel(at.topLeft()), qRgb(0x22, 0x33, 0x44)) << "the key shows the track";
    EXPECT_EQ(shot.pixel(at.topLeft() + QPoint(3, 3)), qRgb(0x22, 0x33, 0x44));
}

// The thumb is 12 high, half of the 24-row built-in image. Moving the cursor with QCursor::setPos
// sends no move event to the slider, so only the hover timer, which is 1000 ms and started by
// LoadSkin, can clear the hover flag within the 3 s wait.
TEST(SkinVolume, ThumbHoverAndItsTimer) {
    SkinFixture fx;
    QWidget window;
    window.resize(200, 60);
    SkinVolume volume(&window);
    volume.LoadSkin(fx.manager().Reader(), fx.manager().IniPath());
    volume.setGeometry(0, 0, 100, 32);
    volume.SetPosition(0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect thumb = volume.ThumbRect();
    EXPECT_EQ(thumb.height(), 12);  // half the thumb image
    QTest::mouseMove(&volume, thumb.center());
    EXPECT_TRUE(volume.IsThumbHover());
    QTest::mouseMove(&volume, QPoint(90, 16));
    EXPECT_FALSE(volume.IsThumbHover());
    QTest::mouseMove(&volume, thumb.center());
    ASSERT_TRUE(volume.IsThumbHover());
    // The pointer leaves without a move reaching the slider: the timer notices.
    QCursor::setPos(window.mapToGlobal(QPoint(190, 55)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !volume.IsThumbHover(); }, 3000));
}

// A click at x = 99, the right end of the 100-wide slider, must land on the maximum, 13. It emits
// ReleasedCapture and Clicked once each, and the Left key then lowers the position by one.
TEST(SkinVolume, ClickAndReleaseNotifyTheOwner) {
    SkinFixture fx;
    QWidget window;
    SkinVolume volume(&window);
    volume.LoadSkin(fx.manager().Reader(), fx.manager().IniPath());
    volume.setGeometry(0, 0, 100, 32);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy released(&volume, &SkinVolume::ReleasedCapture);
    QSignalSpy clicked(&volume, &SkinVolume::Clicked);
    QTest::mouseClick(&volume, Qt::LeftButton, {}, QPoint(99, 16));
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(volume.GetPosition(), 13);
    QTest::keyClick(&volume, Qt::Key_Left);
    EXPECT_EQ(volume.GetPosition(), 12);
}

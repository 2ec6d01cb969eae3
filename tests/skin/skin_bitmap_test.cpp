#include "skin/skin_bitmap.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_ids.h"
#include "skin/skin_progress.h"
#include "support/skin_fixture.h"

#include <QBuffer>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace myravia;
using namespace myravia::test;

namespace {

bool hasCyan(const QImage& img) {
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xFFFFFF) == 0x00FFFF) return true;
    return false;
}

// A Windows bitmap header that promises width by height pixels and holds none.
QByteArray bitmapHeader(qint32 width, qint32 height) {
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(54 + 1000, b.data() + 2);
    qToLittleEndian<quint32>(54, b.data() + 10);
    qToLittleEndian<quint32>(40, b.data() + 14);
    qToLittleEndian<qint32>(width, b.data() + 18);
    qToLittleEndian<qint32>(height, b.data() + 22);
    qToLittleEndian<quint16>(1, b.data() + 26);
    qToLittleEndian<quint16>(24, b.data() + 28);
    return b + QByteArray(1000, '\x7f');
}

}  // namespace

TEST(BuiltinSkin, EveryBitmapHasItsListedSize) {
    for (const auto& b : SkinCatalogue::builtinBitmaps()) {
        const QImage img = SkinBitmap::Builtin(b.resource);
        ASSERT_FALSE(img.isNull()) << b.resource;
        EXPECT_EQ(img.width(), b.width) << b.resource;
        EXPECT_EQ(img.height(), b.height) << b.resource;
    }
    EXPECT_TRUE(SkinBitmap::Builtin(4242).isNull());
}

// A built-in picture is decoded once and shared; a window that paints on
// its copy changes only its own.
TEST(BuiltinSkin, APictureIsDecodedOnceAndPaintingACopyLeavesTheOthers) {
    const QImage first = SkinBitmap::Builtin(145);
    QImage second = SkinBitmap::Builtin(145);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.cacheKey(), second.cacheKey()) << "decoded again";
    second.fill(Qt::red);
    EXPECT_NE(first.cacheKey(), second.cacheKey());
    EXPECT_NE(SkinBitmap::Builtin(145).pixel(0, 0), second.pixel(0, 0));
    EXPECT_EQ(SkinBitmap::Builtin(145).cacheKey(), first.cacheKey());
}

TEST(BuiltinSkin, OutlinesAreCutAwayWithCyan) {
    // Windows and buttons with a cut-away outline; the margin row and column of
    // every window bitmap lie outside the window.
    for (int id : {159, 178, 145, 132, 144, 157, 212, 222, 181, 208, 130})
        EXPECT_TRUE(hasCyan(SkinBitmap::Builtin(id))) << id;
    for (int id : {159, 132, 208, 130}) {
        const QImage img = SkinBitmap::Builtin(id).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(img.pixel(img.width() - 1, img.height() / 2) & 0xFFFFFF, 0x00FFFFu) << id;
        EXPECT_EQ(img.pixel(img.width() / 2, img.height() - 1) & 0xFFFFFF, 0x00FFFFu) << id;
        // ...and the face in the middle is not.
        EXPECT_NE(img.pixel(img.width() / 2, img.height() / 2) & 0xFFFFFF, 0x00FFFFu) << id;
    }
}

TEST(BuiltinSkin, TrackMarksAtColumns33And46) {
    const QImage track = SkinBitmap::Builtin(skin_ids::kProgressTrackBitmap);
    const auto [c1, c2] = SkinProgress::FindStretchColumns(track);
    EXPECT_EQ(c1, 33);
    EXPECT_EQ(c2, 46);
    int cyanInTopRow = 0;
    for (int x = 0; x < track.width(); ++x) cyanInTopRow += (track.pixel(x, 0) & 0xFFFFFF) == 0x00FFFF;
    EXPECT_EQ(cyanInTopRow, 2);
}

TEST(BuiltinSkin, ButtonLooksDiffer) {
    // Normal, disabled and raised looks of every button are told apart.
    struct Case {
        int resource;
        QRect a, b;
    };
    const Case cases[] = {
        {178, {0, 35, 78, 35}, {78, 35, 78, 35}}, {178, {0, 35, 78, 35}, {156, 35, 78, 35}},
        {144, {58, 0, 29, 30}, {58, 30, 29, 30}}, {144, {58, 0, 29, 30}, {58, 60, 29, 30}},
        {145, {56, 0, 14, 15}, {56, 30, 14, 15}}, {212, {0, 0, 26, 26}, {26, 0, 26, 26}},
        {212, {0, 0, 26, 26}, {0, 52, 26, 26}},   {222, {0, 0, 38, 21}, {0, 42, 38, 21}},
        {181, {0, 0, 11, 12}, {0, 12, 11, 12}},   {157, {0, 0, 22, 17}, {0, 34, 22, 17}},
    };
    for (const Case& c : cases) {
        const QImage img = SkinBitmap::Builtin(c.resource);
        EXPECT_NE(img.copy(c.a), img.copy(c.b)) << c.resource;
    }
}

TEST(BitmapRule, SkinFileFirstBuiltinSecond) {
    SkinFixture fx;
    const SkinReader& reader = fx.manager().Reader();
    QImage img;
    // No skin chosen and nothing beside the program: the built-in bitmap.
    ASSERT_TRUE(SkinBitmap::LoadSkinBitmap(img, reader, "mv_player.bmp", skin_ids::kPlayerBitmap));
    EXPECT_EQ(img.size(), QSize(380, 224));

    fx.useSkinFolder();
    fx.writeBitmap(QStringLiteral("MV_PLAYER.Bmp"), solid(50, 40, 0xFF123456));
    ASSERT_TRUE(SkinBitmap::LoadSkinBitmap(img, reader, "mv_player.bmp", skin_ids::kPlayerBitmap));
    EXPECT_EQ(img.size(), QSize(50, 40));
    EXPECT_EQ(img.pixel(3, 3), 0xFF123456u);

    // Any format the image reader knows is accepted.
    solid(9, 8, 0xFF00FF00).save(fx.skinDir() + QStringLiteral("/logo.png"), "PNG");
    ASSERT_TRUE(SkinBitmap::LoadSkinBitmap(img, reader, "LOGO.PNG", skin_ids::kLogoBitmap));
    EXPECT_EQ(img.size(), QSize(9, 8));

    // A name without a file and without a built-in: nothing, and the target is emptied.
    EXPECT_FALSE(SkinBitmap::LoadSkinBitmap(img, reader, "nothing.bmp", 0));
    EXPECT_TRUE(img.isNull());
}

TEST(BitmapRule, HostileFilesGiveWayToTheBuiltinBitmap) {
    SkinFixture fx;
    fx.useSkinFolder();
    const SkinReader& reader = fx.manager().Reader();
    QByteArray valid;
    {
        QBuffer buf(&valid);
        buf.open(QIODevice::WriteOnly);
        solid(64, 64, 0xFF445566).save(&buf, "BMP");
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not an image", QByteArray("[Navigator]\nthis is text, not a bitmap\n")},
        {"empty file", QByteArray()},
        {"30000 by 30000 header", bitmapHeader(30000, 30000)},
        {"negative size header", bitmapHeader(-30000, 0)},
        {"header of the largest size", bitmapHeader(0x7fffffff, 0x7fffffff)},
    };
    for (const Case& c : cases) {
        fx.writeSkinFile(QStringLiteral("mv_frame.bmp"), c.bytes);
        QImage img;
        EXPECT_TRUE(SkinBitmap::LoadSkinBitmap(img, reader, "mv_frame.bmp", skin_ids::kFrameBitmap))
            << c.name;
        EXPECT_EQ(img.size(), QSize(481, 284)) << c.name;
        EXPECT_FALSE(SkinBitmap::LoadSkinBitmap(img, reader, "mv_frame.bmp", 0)) << c.name;
    }
}

TEST(BitmapRule, TruncatedBitmapStaysWithinItsHeader) {
    // The image reader fills what is missing; what matters is that the result
    // is no larger than the header said and nothing breaks.
    SkinFixture fx;
    fx.useSkinFolder();
    QByteArray valid;
    QBuffer buf(&valid);
    buf.open(QIODevice::WriteOnly);
    solid(64, 64, 0xFF445566).save(&buf, "BMP");
    for (int cut : {0, 10, 53, 54, 80, 1000, int(valid.size()) - 1}) {
        fx.writeSkinFile(QStringLiteral("mv_frame.bmp"), valid.left(cut));
        QImage img;
        EXPECT_TRUE(
            SkinBitmap::LoadSkinBitmap(img, fx.manager().Reader(), "mv_frame.bmp", skin_ids::kFrameBitmap));
        EXPECT_TRUE(img.size() == QSize(64, 64) || img.size() == QSize(481, 284)) << cut;
    }
}

TEST(BitmapRule, PositionSliderImages) {
    SkinFixture fx;
    const SkinReader& reader = fx.manager().Reader();
    // The program's own folder always gives the built-in images, even with a file there.
    solid(10, 10, 0xFF112233)
        .save(QString::fromStdString(fx.path("program")) + QStringLiteral("/progressbar.bmp"));
    EXPECT_EQ(SkinBitmap::LoadProgressImage(reader, "progressbar.bmp", skin_ids::kProgressTrackBitmap).size(),
              QSize(240, 11));
    // A chosen skin that lacks the file leaves the track undrawn.
    fx.useSkinFolder();
    EXPECT_TRUE(
        SkinBitmap::LoadProgressImage(reader, "progressbar.bmp", skin_ids::kProgressTrackBitmap).isNull());
    fx.writeBitmap(QStringLiteral("ProgressBar.bmp"), solid(100, 9, 0xFF112233));
    EXPECT_EQ(SkinBitmap::LoadProgressImage(reader, "progressbar.bmp", skin_ids::kProgressTrackBitmap).size(),
              QSize(100, 9));
}

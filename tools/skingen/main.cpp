// Draws the built-in skin (PNG files plus a resource list) or a skin folder
// with MVPlayer.ini and run-length encoded bitmaps.
#include "rle_bitmap_writer.h"
#include "skin_artist.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTextStream>

#include <cstdio>
#include <iterator>
#include <span>
#include <vector>

namespace {

// resource is the built-in bitmap's number, file is the skin file that may stand for it, and width
// and height are the size the drawing must have.
struct Item {
    int resource;
    const char* file;
    int width;
    int height;
};

// Every built-in bitmap with its size and the skin file name standing for it.
const Item kItems[] = {
    {159, "mv_frame.bmp", 481, 284},   {178, "togglebtn.bmp", 234, 175},  {145, "closeminbtn.bmp", 70, 45},
    {228, "logobtn.bmp", 73, 43},      {132, "mv_player.bmp", 380, 224},  {144, "playerbtn.bmp", 203, 90},
    {157, "record.bmp", 22, 51},       {212, "mutebtn.bmp", 52, 78},      {222, "zoombtn.bmp", 79, 63},
    {180, "volline.bmp", 100, 32},     {181, "VolumeBtn.bmp", 11, 24},    {179, "progressbar.bmp", 240, 11},
    {182, "progressthumb.bmp", 11, 5}, {208, "mv_library.bmp", 380, 229}, {130, "mv_browser.bmp", 474, 290},
};

// The library pane's own built-in bitmaps: the button bar (a skin file may
// stand for it) and the list icons (never skinned).
const Item kLibraryItems[] = {
    {209, "librarybtn.bmp", 210, 78}, {234, nullptr, 16, 16}, {203, nullptr, 16, 16},
    {204, nullptr, 16, 16},           {205, nullptr, 16, 16},
};

// The browser window's navigation buttons (a skin file may stand for them).
const Item kBrowserItems[] = {
    {143, "browserbtn.bmp", 352, 128},
};

// Prints the message with the tool's prefix to stderr and returns 1, so callers can end with
// return fail(...).
int fail(const QString& what) {
    std::fprintf(stderr, "skingen: %s\n", qPrintable(what));
    return 1;
}

// An empty image signals a drawing whose size differs from the table, and callers treat isNull as
// that error.
QImage drawChecked(const SkinArtist& artist, const Item& item) {
    QImage img = artist.Draw(item.resource);
    if (img.width() != item.width || img.height() != item.height) return {};
    return img;
}

// Draws the items in the graphite look and lists them in a resource file.
int writeResources(const QString& out, std::span<const Item> items, const QString& qrcName) {
    // mkpath creates every missing folder on the way to out.
    QDir().mkpath(out);
    const SkinArtist artist(SkinArtist::Graphite());
    QString qrc = QStringLiteral("<RCC>\n  <qresource prefix=\"/myravia/skin\">\n");
    for (const Item& item : items) {
        const QImage img = drawChecked(artist, item);
        // The first failure returns 1 at once, leaving the PNGs already written and no resource
        // list.
        if (img.isNull()) return fail(QStringLiteral("bitmap %1 has the wrong size").arg(item.resource));
        const QString name = QStringLiteral("%1.png").arg(item.resource);
        if (!img.save(QDir(out).filePath(name), "PNG")) return fail(QStringLiteral("cannot write ") + name);
        qrc += QStringLiteral("    <file>%1</file>\n").arg(name);
    }
    qrc += QStringLiteral("  </qresource>\n</RCC>\n");
    QFile f(QDir(out).filePath(qrcName));
    if (!f.open(QIODevice::WriteOnly)) return fail(QStringLiteral("cannot write the resource list"));
    f.write(qrc.toUtf8());
    return 0;
}

// Resource numbers differ across the three tables, so builtin, library and browserButtons can
// write into one folder without overwriting each other's PNGs.
int builtin(const QString& out) { return writeResources(out, kItems, QStringLiteral("builtin_skin.qrc")); }

int library(const QString& out) {
    return writeResources(out, kLibraryItems, QStringLiteral("builtin_library.qrc"));
}

int browserButtons(const QString& out) {
    return writeResources(out, kBrowserItems, QStringLiteral("builtin_browser.qrc"));
}

int emberSkin(const QString& out) {
    QDir().mkpath(out);
    const SkinArtist artist(SkinArtist::Ember());
    for (const Item& item : kItems) {
        const QImage img = drawChecked(artist, item);
        if (img.isNull()) return fail(QStringLiteral("bitmap %1 has the wrong size").arg(item.resource));
        // Upper-case names on disk: skins come from systems that ignore case.
        const QString name = QString::fromLatin1(item.file).toUpper();
        if (!RleBitmapWriter::Write(img, QDir(out).filePath(name)))
            return fail(QStringLiteral("cannot write ") + name);
    }
    for (const Item& item : kLibraryItems) {
        // Items without a skin file name (the list icons) are never written to a skin folder.
        if (!item.file) continue;
        const QImage img = drawChecked(artist, item);
        if (img.isNull()) return fail(QStringLiteral("bitmap %1 has the wrong size").arg(item.resource));
        const QString name = QString::fromLatin1(item.file).toUpper();
        if (!RleBitmapWriter::Write(img, QDir(out).filePath(name)))
            return fail(QStringLiteral("cannot write ") + name);
    }
    QFile ini(QDir(out).filePath(QStringLiteral("MVPlayer.ini")));
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Text))
        return fail(QStringLiteral("cannot write MVPlayer.ini"));
    // s is declared after ini, so it is destroyed first and flushes its text before the file
    // closes.
    QTextStream s(&ini);
    s << "; Ember: a warm, flat skin with cut corners.\n"
         "[Navigator]\nGraphic=mv_frame.bmp\nTearLeft=240\nTearTop=240\nTearRight=240\nTearBottom=240\n\n"
         "[Player]\nGraphic=mv_player.bmp\nTearLeft=190\nTearTop=154\nTearRight=190\nTearBottom=154\n\n"
         "[VolumeLine]\nGraphic=volline.bmp\nDirection=LR\n\n"
         "[VolumeThumb]\nThumb=VolumeBtn.bmp\n\n"
         "[MovieProgress]\nGraphic=progressbar.bmp\nThumbGraphic=progressthumb.bmp\n\n"
         "[Logo]\nGraphic=logobtn.bmp\n";
    return 0;
}

int preview(const QString& out, bool ember) {
    QDir().mkpath(out);
    const SkinArtist artist(ember ? SkinArtist::Ember() : SkinArtist::Graphite());
    // All three tables go into one list. preview does not compare sizes, so a drawing of the wrong
    // size is still written.
    std::vector<Item> all(std::begin(kItems), std::end(kItems));
    all.insert(all.end(), std::begin(kLibraryItems), std::end(kLibraryItems));
    all.insert(all.end(), std::begin(kBrowserItems), std::end(kBrowserItems));
    for (const Item& item : all) {
        const QImage img = artist.Draw(item.resource);
        img.save(QDir(out).filePath(QStringLiteral("%1.png").arg(item.resource)), "PNG");
        // Scaled three times with nearest-neighbour sampling so single pixels can be seen, and
        // saved as <resource>x3.png.
        img.scaled(img.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .save(QDir(out).filePath(QStringLiteral("%1x3.png").arg(item.resource)), "PNG");
    }
    return 0;
}

// The main window with the player pane and its controls in their default
// places, cyan shown as a checkerboard: to look at the skin as a whole.
int compose(const QString& out, bool ember) {
    const SkinArtist artist(ember ? SkinArtist::Ember() : SkinArtist::Graphite());
    // The frame's size plus a 10-pixel border all round, which put adds to every position.
    QImage sheet(481 + 20, 284 + 20, QImage::Format_RGB32);
    sheet.fill(QColor(200, 200, 210));
    // 8-pixel squares in a checkerboard: each band of 8 rows steps by 16, and every other band
    // starts at x 8, so the band at y 0 starts at x 0 and the band at y 8 at x 8.
    for (int y = 0; y < sheet.height(); y += 8)
        for (int x = (y / 8) % 2 * 8; x < sheet.width(); x += 16)
            for (int j = 0; j < 8 && y + j < sheet.height(); ++j)
                for (int i = 0; i < 8 && x + i < sheet.width(); ++i)
                    sheet.setPixel(x + i, y + j, qRgb(235, 235, 240));
    QPainter p(&sheet);
    // Pure cyan, compared without alpha, becomes fully transparent so the checkerboard shows
    // through.
    auto keyed = [](QImage img) {
        img = img.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if ((img.pixel(x, y) & 0xFFFFFF) == 0x00FFFF) img.setPixel(x, y, 0);
        return img;
    };
    auto put = [&](int x, int y, const QImage& img, QRect src) {
        // src crops one state or piece out of a bitmap before keying; x and y are in frame
        // coordinates.
        p.drawImage(QPoint(10 + x, 10 + y), keyed(img.copy(src)));
    };
    const QImage frame = artist.Draw(159);
    put(0, 0, frame, QRect(0, 0, 480, 283));
    const QImage pane = artist.Draw(132);
    // The player pane sits at (82, 39) in the frame, and the controls below are placed relative to
    // that corner.
    put(82, 39, pane, QRect(0, 0, 379, 223));
    const QImage tog = artist.Draw(178);
    put(3, 60, tog, QRect(78, 0, 78, 35));  // guide shown
    put(3, 95, tog, QRect(0, 35, 78, 35));
    put(3, 130, tog, QRect(156, 70, 78, 35));  // browser under the mouse
    put(3, 165, tog, QRect(0, 105, 78, 35));
    put(3, 200, tog, QRect(0, 140, 78, 35));
    const QImage cm = artist.Draw(145);
    put(400, 2, cm, QRect(0, 0, 14, 15));
    put(417, 2, cm, QRect(28, 0, 14, 15));
    put(435, 2, cm, QRect(42, 0, 14, 15));
    put(451, 2, cm, QRect(56, 30, 14, 15));
    put(5, 4, artist.Draw(228), QRect(0, 0, 73, 43));
    const QImage pb = artist.Draw(144);
    const int xs[7] = {32, 61, 90, 119, 148, 177, 206};
    // Seven cells, each 29 pixels wide, side by side; only the fourth is taken from the row at y
    // 60.
    for (int i = 0; i < 7; ++i) put(82 + xs[i], 39 + 193, pb, QRect(i * 29, i == 3 ? 60 : 0, 29, 30));
    put(82 + 262, 39 + 195, artist.Draw(212), QRect(0, 0, 26, 26));
    const QImage z = artist.Draw(222);
    put(82 + 275, 39 + 158, z, QRect(0, 0, 38, 21));
    put(82 + 314, 39 + 158, z, QRect(38, 0, 41, 21));
    put(82 + 290, 39 + 192, artist.Draw(180), QRect(0, 0, 88, 31));
    put(82 + 290 + 50, 39 + 192 + 9, artist.Draw(181), QRect(0, 0, 11, 12));
    const QImage tr = artist.Draw(179);
    put(82 + 12, 39 + 182, tr, QRect(0, 0, 32, 8));
    put(82 + 12 + 32, 39 + 182, tr, QRect(47, 0, 193, 8));
    put(82 + 12 + 34, 39 + 182, tr, QRect(34, 0, 11, 8));
    // Drawn into an 11 by 8 rectangle, so the 11 by 5 thumb is stretched to the track's height.
    p.drawImage(QRect(10 + 82 + 80, 10 + 39 + 182, 11, 8), artist.Draw(182));
    p.setPen(QColor(0, 225, 0));
    p.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    const int ly[4] = {6, 31, 56, 132};
    const char* lt[4] = {"Playing", "01:02 / 03:30", "Title\nArtist", "128.0 Kbps"};
    const int lh[4] = {18, 18, 69, 18};
    // Four black, green-outlined boxes of sample text at x 268 in the pane, with their tops at 6,
    // 31, 56 and 132.
    for (int i = 0; i < 4; ++i) {
        const QRect r(10 + 82 + 268, 10 + 39 + ly[i], 93, lh[i]);
        p.fillRect(r, Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r.adjusted(3, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(lt[i]));
    }
    p.end();
    // The whole sheet is written at twice its size to the path given.
    sheet.scaled(sheet.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(out);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Chooses the offscreen platform only when QT_QPA_PLATFORM is unset or empty, so drawing needs
    // no display and a value set by the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--builtin")) return builtin(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--library")) return library(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--browser")) return browserButtons(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--ember")) return emberSkin(args[2]);
    if (args.size() == 3 && args[1] == QLatin1String("--preview")) return preview(args[2], false);
    if (args.size() == 3 && args[1] == QLatin1String("--preview-ember")) return preview(args[2], true);
    if (args.size() == 3 && args[1] == QLatin1String("--compose")) return compose(args[2], false);
    // --png takes an input path and an output path and writes the input at double size. The
    // negated save result makes 0 mean success and 1 failure.
    if (args.size() == 4 && args[1] == QLatin1String("--png")) {
        const QImage img(args[2]);
        return img.isNull()
                   ? fail(QStringLiteral("cannot read ") + args[2])
                   : !img.scaled(img.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation).save(args[3]);
    }
    if (args.size() == 3 && args[1] == QLatin1String("--compose-ember")) return compose(args[2], true);
    // Any other argument list prints the usage and returns 1.
    return fail(
        QStringLiteral("usage: skingen --builtin|--library|--ember|--preview|--preview-ember FOLDER"));
}

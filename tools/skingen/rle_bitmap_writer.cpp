/*
 * Reduces a QImage to an 8-bit palette and writes it as a run-length-encoded (BI_RLE8) Windows
 * bitmap. Write counts the colours, builds a table with cyan fixed at index 0 followed by the most
 * frequent colours, and maps each pixel to an exact or nearest entry. It then passes rows
 * bottom-up to encodeRow and puts the file header, the info header and a full 256-entry palette in
 * front of the stream. put16 and put32 write fields low byte first, as the bitmap headers require.
 */
#include "rle_bitmap_writer.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// One row of palette indices as RLE8: runs of equal bytes as (count, index),
// the rest as absolute blocks.
void encodeRow(std::vector<uint8_t>& out, const uint8_t* row, int width) {
    // For example, the row 5,5,5,5,7,8,9 becomes 4,5 (a run), then 0,3,7,8,9,0 (an absolute block
    // padded to even length), then the 0,0 row end.
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 255 && row[x + run] == row[x]) ++run;
        // Runs of three or more, and any tail shorter than three pixels, go out as (count, value)
        // pairs, so a two-pixel tail of different values becomes two one-pixel runs over two
        // passes.
        if (run >= 3 || width - x < 3) {
            out.push_back(uint8_t(run));
            out.push_back(row[x]);
            x += run;
            continue;
        }
        // Absolute block up to the next run of three.
        int n = 0;
        // The scan stops in front of three equal bytes so that run can be encoded as a pair. n is
        // at least 1, because the current pixel does not begin such a run.
        while (x + n < width && n < 255) {
            if (x + n + 2 < width && row[x + n] == row[x + n + 1] && row[x + n] == row[x + n + 2]) break;
            ++n;
        }
        // Absolute mode needs at least three bytes, since 0 followed by 0, 1 or 2 means end of
        // line, end of bitmap or delta. Shorter blocks therefore become one-pixel runs.
        if (n < 3) {
            for (int i = 0; i < n; ++i) {
                out.push_back(1);
                out.push_back(row[x + i]);
            }
        } else {
            out.push_back(0);
            out.push_back(uint8_t(n));
            out.insert(out.end(), row + x, row + x + n);
            // The absolute data is padded to an even length so the stream stays aligned to 16-bit
            // words.
            if (n % 2) out.push_back(0);
        }
        x += n;
    }
    out.push_back(0);
    out.push_back(0);  // end of line
}

}  // namespace

bool RleBitmapWriter::Write(const QImage& source, const QString& path) {
    const QImage rgb = source.convertToFormat(QImage::Format_RGB32);
    // Palette: cyan first, then the most used colours; every other colour
    // takes its nearest entry (flat art has few colours besides its edges).
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x) ++counts[rgb.pixel(x, y) | 0xFF000000];
    // Alpha is forced opaque during counting, so this removes every cyan pixel and the key colour
    // is not listed a second time.
    counts.remove(0xFF00FFFF);
    std::vector<std::pair<int, QRgb>> byUse;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) byUse.emplace_back(it.value(), it.key());
    // Ties on count are broken by colour value, so the palette does not depend on QHash iteration
    // order.
    std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QVector<QRgb> table{qRgb(0, 255, 255)};
    for (const auto& [n, c] : byUse) {
        if (table.size() == 256) break;
        table.push_back(c);
    }
    QHash<QRgb, uchar> index;
    index.insert(0xFF00FFFF, 0);
    auto nearest = [&](QRgb c) -> uchar {
        auto it = index.constFind(c);
        if (it != index.constEnd()) return it.value();
        // The search starts at 1, so only exact cyan ever gets index 0 and no other colour is
        // mapped onto the key entry. Results are cached in index.
        int best = 1;
        int bestD = 1 << 30;
        for (int i = 1; i < table.size(); ++i) {
            const int dr = qRed(table[i]) - qRed(c), dg = qGreen(table[i]) - qGreen(c),
                      db = qBlue(table[i]) - qBlue(c);
            // Green differences weigh 4, red 2 and blue 1. For example, a difference of (10,10,10)
            // gives 200+400+100 = 700. A strict < keeps the lower index on ties.
            const int d = 2 * dr * dr + 4 * dg * dg + db * db;
            if (d < bestD) bestD = d, best = i;
        }
        index.insert(c, uchar(best));
        return uchar(best);
    };
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < rgb.height(); ++y) {
        uchar* line = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) line[x] = nearest(rgb.pixel(x, y) | 0xFF000000);
    }

    std::vector<uint8_t> pixels;
    // Rows are stored bottom-up, as the positive height in the header implies.
    for (int y = indexed.height() - 1; y >= 0; --y)
        encodeRow(pixels, indexed.constScanLine(y), indexed.width());
    pixels.push_back(0);
    pixels.push_back(1);  // end of bitmap

    const uint32_t paletteBytes = 4u * 256u;
    // The offset is 14 bytes of file header, plus 40 bytes of info header, plus the palette.
    const uint32_t offset = 14 + 40 + paletteBytes;
    std::vector<uint8_t> file;
    file.push_back('B');
    file.push_back('M');
    put32(file, offset + uint32_t(pixels.size()));
    put32(file, 0);
    put32(file, offset);
    put32(file, 40);
    put32(file, uint32_t(indexed.width()));
    put32(file, uint32_t(indexed.height()));
    put16(file, 1);
    put16(file, 8);
    put32(file, 1);  // BI_RLE8
    put32(file, uint32_t(pixels.size()));
    // These are the horizontal and vertical resolution fields, in pixels per metre.
    put32(file, 2835);
    put32(file, 2835);
    put32(file, 256);
    put32(file, 0);
    for (int i = 0; i < 256; ++i) {
        // Entries are written blue, green, red, then a zero byte. Slots beyond the table are
        // written as zero.
        const QRgb c = i < table.size() ? table[i] : 0;
        file.push_back(uint8_t(qBlue(c)));
        file.push_back(uint8_t(qGreen(c)));
        file.push_back(uint8_t(qRed(c)));
        file.push_back(0);
    }
    file.insert(file.end(), pixels.begin(), pixels.end());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Returns false if the file cannot be opened or if fewer bytes are written than expected.
    return f.write(reinterpret_cast<const char*>(file.data()), qint64(file.size())) == qint64(file.size());
}

#pragma once

#include <QImage>
#include <QString>

// Writes 8-bit Windows bitmaps, run-length encoded: skins shipped as files
// stay small when their art is made of flat areas.
class RleBitmapWriter {
public:
    // Reduces the image to at most 256 colours (cyan kept exact) and writes it.
    static bool Write(const QImage& image, const QString& path);
};

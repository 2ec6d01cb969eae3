#pragma once

#include <QImage>
#include <QString>

#include <string_view>

namespace myravia {

class SkinReader;

// Loads skin bitmaps: the skin folder's file first, the built-in bitmap second.
class SkinBitmap {
public:
    // Files larger than this are refused before they are decoded.
    static constexpr int kMaxSide = 8192;
    static constexpr qint64 kMaxPixels = 16 * 1024 * 1024;

    // The bitmap rule: a file of that name in the skin folder (any letter case),
    // else the built-in bitmap resourceId. The target is emptied first. A file
    // that is there but cannot be read gives way to the built-in bitmap too.
    // False when nothing could be loaded.
    static bool LoadSkinBitmap(QImage& target, const SkinReader& reader, std::string_view fileName,
                               int resourceId);
    // The position slider's images: named files are taken from a chosen skin
    // folder without falling back (a missing file leaves the image empty); the
    // program's own folder always gives the built-in bitmaps.
    static QImage LoadProgressImage(const SkinReader& reader, std::string_view fileName, int resourceId);
    // A built-in bitmap (empty for an unknown number).
    static QImage Builtin(int resourceId);
    // Reads an image file with bounded size; empty when it is not an image or too large.
    static QImage ReadFile(const QString& path);
    // The resource path of a built-in bitmap.
    static QString BuiltinPath(int resourceId);
};

}  // namespace myravia

#include "skin/skin_bitmap.h"

#include "skin/skin_reader.h"

#include <QFile>
#include <QImageReader>

#include <map>
#include <mutex>

static void initBuiltinSkin() { Q_INIT_RESOURCE(builtin_skin); }

namespace myravia {

QString SkinBitmap::BuiltinPath(int resourceId) {
    return QStringLiteral(":/myravia/skin/%1.png").arg(resourceId);
}

QImage SkinBitmap::Builtin(int resourceId) {
    static const bool once = (initBuiltinSkin(), true);
    (void)once;
    if (resourceId <= 0) return {};
    // The windows ask for the same pictures many times (every window button
    // of every pane): each is decoded once and then shared, not copied.
    static std::mutex lock;
    static std::map<int, QImage> decoded;
    const std::lock_guard guard(lock);
    auto it = decoded.find(resourceId);
    if (it == decoded.end()) it = decoded.emplace(resourceId, ReadFile(BuiltinPath(resourceId))).first;
    return it->second;
}

QImage SkinBitmap::ReadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&file);
    // Skins are bitmaps and the built-in pictures PNG, both read by Qt itself.
    // Told which, the reader does not load every image plugin to ask them.
    const QByteArray magic = file.peek(8);
    const char* format = magic.startsWith("BM")                  ? "bmp"
                         : magic.startsWith("\x89PNG\r\n\x1a\n") ? "png"
                                                                 : nullptr;
    if (format) {
        reader.setFormat(format);
        reader.setAutoDetectImageFormat(false);
    }
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    // Refuse absurd headers before any pixel memory is taken.
    if (!size.isValid() || size.width() <= 0 || size.height() <= 0 || size.width() > kMaxSide ||
        size.height() > kMaxSide || qint64(size.width()) * size.height() > kMaxPixels)
        return {};
    QImage image;
    if (!reader.read(&image)) return {};
    if (image.width() != size.width() || image.height() != size.height()) return {};
    return image;
}

bool SkinBitmap::LoadSkinBitmap(QImage& target, const SkinReader& reader, std::string_view fileName,
                                int resourceId) {
    target = QImage();
    if (!fileName.empty()) {
        const std::string path = reader.FindSkinFile(fileName);
        if (!path.empty()) target = ReadFile(QString::fromStdString(path));
    }
    if (target.isNull() && resourceId > 0) target = Builtin(resourceId);
    return !target.isNull();
}

QImage SkinBitmap::LoadProgressImage(const SkinReader& reader, std::string_view fileName, int resourceId) {
    if (reader.UsesProgramFolder()) return Builtin(resourceId);
    const std::string path = reader.FindSkinFile(fileName);
    if (path.empty()) return {};
    return ReadFile(QString::fromStdString(path));
}

}  // namespace myravia

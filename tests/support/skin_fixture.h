#pragma once

#include "skin/skin_manager.h"
#include "skin/skin_reader.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace myravia::test {

inline constexpr QRgb kCyan = 0xFF00FFFF;

// A scratch program folder, skin folder and settings file, with a skin
// manager on them put in place of the player's own.
class SkinFixture {
public:
    SkinFixture() {
        QDir(dir_.path()).mkpath(QStringLiteral("program"));
        QDir(dir_.path()).mkpath(QStringLiteral("skin"));
        manager_ = std::make_unique<SkinManager>(
            std::make_unique<SkinReader>(SettingsStore(path("settings.ini")), path("program")));
        SkinManager::SetInstance(manager_.get());
    }
    ~SkinFixture() { SkinManager::SetInstance(nullptr); }

    std::string path(const char* name) const {
        return QDir(dir_.path()).filePath(QString::fromLatin1(name)).toStdString();
    }
    QString skinDir() const { return QDir(dir_.path()).filePath(QStringLiteral("skin")); }
    SkinManager& manager() { return *manager_; }

    // Switches to the scratch skin folder (without a reload notice).
    void useSkinFolder() { manager_->Reader().SetSkinFolder(skinDir().toStdString()); }
    void writeSkinFile(const QString& name, const QByteArray& bytes) const {
        QFile f(QDir(skinDir()).filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    void writeIni(const QByteArray& text) const { writeSkinFile(QStringLiteral("MVPlayer.ini"), text); }
    void writeBitmap(const QString& name, const QImage& img) const {
        img.save(QDir(skinDir()).filePath(name), "BMP");
    }

private:
    QTemporaryDir dir_;
    std::unique_ptr<SkinManager> manager_;
};

// A w by h bitmap of one colour.
inline QImage solid(int w, int h, QRgb colour) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(colour);
    return img;
}

}  // namespace myravia::test

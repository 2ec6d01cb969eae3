#include "program_icon.h"

#include "base/app_paths.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

static void initProgramIcon() { Q_INIT_RESOURCE(program_icon); }

namespace myravia {

namespace {

// A file named like an icon may hold anything: it counts only when an image comes out of it.
QIcon FromFile(const QString& path) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    QIcon icon;
    do {
        const QImage image = reader.read();
        if (image.isNull()) break;
        icon.addPixmap(QPixmap::fromImage(image));
    } while (reader.jumpToNextImage());
    return icon;
}

}  // namespace

QIcon ProgramIcon::Load(const std::string& iconFile) {
    initProgramIcon();
    const std::string file = iconFile.empty() ? AppPaths::findAsset(kFileName) : iconFile;
    QIcon icon = FromFile(QString::fromStdString(file));
    if (icon.isNull()) icon = QIcon(QString::fromLatin1(kBuiltIn));
    return icon;
}

void ProgramIcon::Apply() {
    QApplication::setWindowIcon(Load());
    // Task bars that match windows to desktop entries find ours by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("myravia"));
}

}  // namespace myravia

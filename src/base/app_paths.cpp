#include "app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <mutex>

#ifndef MYRAVIA_SHARE_DIR
#define MYRAVIA_SHARE_DIR "/usr/local/share/myravia"
#endif
#ifndef MYRAVIA_BUILD_SHARE_DIR
#define MYRAVIA_BUILD_SHARE_DIR ""
#endif
#ifndef MYRAVIA_SOURCE_SHARE_DIR
#define MYRAVIA_SOURCE_SHARE_DIR ""
#endif

namespace myravia {

namespace {

std::mutex g_mutex;
QString g_root;  // set by tests

QString rootOr(const QString& sub, QStandardPaths::StandardLocation loc) {
    std::lock_guard lock(g_mutex);
    if (!g_root.isEmpty()) return QDir(g_root).filePath(sub);
    QString base = QStandardPaths::writableLocation(loc);
    if (base.isEmpty()) base = QDir::home().filePath(QStringLiteral(".myravia"));
    // Without an application object the location lacks our names; add them.
    if (QCoreApplication::applicationName().isEmpty() ||
        QCoreApplication::organizationName().isEmpty())
        base = QDir(base).filePath(QStringLiteral("Vantrel Corporation/Myravia Player"));
    return base;
}

}  // namespace

std::string AppPaths::dataDir() {
    const QString dir = rootOr(QStringLiteral("data"), QStandardPaths::AppDataLocation);
    QDir().mkpath(dir);
    return dir.toStdString();
}

std::string AppPaths::cacheDir() {
    const QString base = rootOr(QStringLiteral("cache"), QStandardPaths::CacheLocation);
    return QDir(base).filePath(QStringLiteral("Cache")).toStdString();
}

std::vector<std::string> AppPaths::assetDirs() {
    std::vector<std::string> dirs;
    dirs.push_back(dataDir());
    dirs.emplace_back(MYRAVIA_SHARE_DIR);
    if (QCoreApplication::instance()) {
        // A relocated install keeps its assets beside the bin folder.
        const QString rel = QDir(QCoreApplication::applicationDirPath())
                                .filePath(QStringLiteral("../share/myravia"));
        dirs.push_back(QDir::cleanPath(rel).toStdString());
    }
    // Assets drawn by the build (the guide's local movies) for a player run
    // from the build tree.
    if (*MYRAVIA_BUILD_SHARE_DIR) dirs.emplace_back(MYRAVIA_BUILD_SHARE_DIR);
    if (*MYRAVIA_SOURCE_SHARE_DIR) dirs.emplace_back(MYRAVIA_SOURCE_SHARE_DIR);
    return dirs;
}

std::string AppPaths::findAsset(const std::string& relativeName) {
    for (const std::string& d : assetDirs()) {
        const QFileInfo fi(QDir(QString::fromStdString(d)).filePath(QString::fromStdString(relativeName)));
        if (fi.exists()) return fi.absoluteFilePath().toStdString();
    }
    return {};
}

std::string AppPaths::programFolder() { return dataDir(); }

std::string AppPaths::runtimeDir() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_root.isEmpty()) {
            const QString dir = QDir(g_root).filePath(QStringLiteral("runtime"));
            QDir().mkpath(dir);
            return dir.toStdString();
        }
    }
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir.toStdString();
}

void AppPaths::overrideRoot(const std::string& root) {
    std::lock_guard lock(g_mutex);
    g_root = QString::fromStdString(root);
}

}  // namespace myravia

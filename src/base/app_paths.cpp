#include "app_paths.h"

#include "private_folder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdlib>
#include <mutex>
#include <set>

#include <unistd.h>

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
    if (QCoreApplication::applicationName().isEmpty() || QCoreApplication::organizationName().isEmpty())
        base = QDir(base).filePath(QStringLiteral("Vantrel Corporation/Myravia Player"));
    return base;
}

// Says once per process why a folder is passed over.
void reportRefused(const std::string& path, PrivateFolder::State state) {
    static std::set<std::pair<std::string, PrivateFolder::State>> reported;
    {
        std::lock_guard lock(g_mutex);
        if (!reported.emplace(path, state).second) return;
    }
    qWarning().noquote() << "mvplayer:" << QString::fromStdString(path) << "is"
                         << PrivateFolder::describe(state) << "- not used for the player's socket";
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
        const QString rel =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/myravia"));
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
    const uid_t user = ::geteuid();
    {
        std::lock_guard lock(g_mutex);
        if (!g_root.isEmpty()) {
            QDir().mkpath(g_root);
            const std::string dir = QDir(g_root).filePath(QStringLiteral("runtime")).toStdString();
            return PrivateFolder::make(dir, user) == PrivateFolder::State::Private ? dir : std::string();
        }
    }
    // The desktop's folder, when it is what the desktop promises: the user's
    // own, mode 0700, not a link.
    if (const char* xdg = std::getenv("XDG_RUNTIME_DIR"); xdg && *xdg) {
        const PrivateFolder::State state = PrivateFolder::check(xdg, user);
        if (state == PrivateFolder::State::Private) return xdg;
        reportRefused(xdg, state);
    }
    // Else one of our own, made and checked here. In the shared temporary
    // folder someone may have taken the name first; the user's cache folder
    // is theirs alone, but may be on a disk other machines share. Both names
    // are short: a socket's whole path must fit in 108 bytes.
    QStringList candidates{QDir(QDir::tempPath()).filePath(QStringLiteral("myravia-%1").arg(user))};
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (QDir::isAbsolutePath(cache)) {
        QDir().mkpath(cache);
        candidates.push_back(QDir(cache).filePath(QStringLiteral("myravia-runtime")));
    }
    for (const QString& candidate : candidates) {
        const std::string dir = QDir::cleanPath(candidate).toStdString();
        const PrivateFolder::State state = PrivateFolder::make(dir, user);
        if (state == PrivateFolder::State::Private) return dir;
        reportRefused(dir, state);
    }
    return {};
}

void AppPaths::overrideRoot(const std::string& root) {
    std::lock_guard lock(g_mutex);
    g_root = QString::fromStdString(root);
}

}  // namespace myravia

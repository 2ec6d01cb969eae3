/*
 * Creates a temporary directory with config, cache, data and runtime folders. Environment copies
 * the caller's variables and points the XDG folders there, and points the session bus at a path
 * under runtime.
 */
#include "player_home.h"

#include <QDir>
#include <QFile>

namespace myravia::test {

PlayerHome::PlayerHome() {
    if (!dir_.isValid()) return;
    for (const char* d : {"config", "cache", "data", "runtime"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(d));
    // Gives runtime mode 0700, readable and writable by the owner only.
    QFile::setPermissions(dir_.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QProcessEnvironment PlayerHome::Environment() const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", dir_.filePath("config"));
    env.insert("XDG_CACHE_HOME", dir_.filePath("cache"));
    env.insert("XDG_DATA_HOME", dir_.filePath("data"));
    env.insert("XDG_RUNTIME_DIR", dir_.filePath("runtime"));
    // Nothing here creates runtime/no-bus, so this address leads nowhere.
    env.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + dir_.filePath("runtime/no-bus"));
    return env;
}

}  // namespace myravia::test

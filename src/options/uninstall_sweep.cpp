/*
 * Runs the player's uninstall step, then deletes the library store, and refuses to delete anything
 * when the player cannot be located or started.
 */
#include "options/uninstall_sweep.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace myravia {

UninstallSweep::UninstallSweep(SettingsStore settings, std::string storePath)
    : settings_(std::move(settings)), storePath_(std::move(storePath)) {}

std::string UninstallSweep::playerProgram() const {
    const std::string directory = settings_.readString("Install", "Directory", "");
    // An unset folder yields the bare name, which QProcess looks up on the search path; "/opt/mv"
    // yields "/opt/mv/mvplayer".
    if (directory.empty()) return kPlayerName;
    const QString dir = QString::fromStdString(directory);
    if (!QDir::isAbsolutePath(dir)) return {};
    return QDir(dir).filePath(QString::fromLatin1(kPlayerName)).toStdString();
}

bool UninstallSweep::run() {
    lastError_.clear();
    const std::string program = playerProgram();
    if (program.empty()) {
        lastError_ = "The setting \"Install\"/\"Directory\" (" +
                     settings_.readString("Install", "Directory", "") +
                     ") is not an absolute folder; the player was not started and nothing was deleted.";
        return false;
    }
    QStringList args;
    for (const std::string& a : playerArguments()) args << QString::fromStdString(a);
    // No shell between us and the player: a folder with blanks or quotes is
    // one argument, never a command.
    QProcess player;
    // The player's output goes straight to the helper's own terminal.
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    player.start(QString::fromStdString(program), args);
    // -1 waits with no time limit.
    if (!player.waitForStarted(-1)) {
        lastError_ = "The player " + program + " could not be started (" +
                     player.errorString().toStdString() + "); nothing was deleted.";
        return false;
    }
    // The player's exit status is not examined; only its end is awaited before the store is
    // removed.
    player.waitForFinished(-1);
    QFile store(QString::fromStdString(storePath_));
    // A store that does not exist counts as success.
    if (!store.exists() || store.remove()) return true;
    lastError_ = "The library store " + storePath_ + " could not be deleted (" +
                 store.errorString().toStdString() + ").";
    return false;
}

}  // namespace myravia

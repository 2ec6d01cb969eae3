// The uninstall helper: no window. Has the player undo its associations,
// then deletes the library store; says on the terminal why when it cannot.
#include "base/app_paths.h"
#include "base/settings_store.h"
#include "library/library_ids.h"
#include "options/uninstall_sweep.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace myravia;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The player's names, so that its settings and data folder are the ones read.
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kCompany));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));
    const std::string store = QDir(QString::fromStdString(AppPaths::dataDir()))
                                  .filePath(QString::fromLatin1(library_ids::kStoreFileName))
                                  .toStdString();
    UninstallSweep sweep(SettingsStore(), store);
    if (sweep.run()) return 0;
    std::fprintf(stderr, "sweepo: %s\n", sweep.lastError().c_str());
    return 1;
}

// The version-check wizard, run after installation: probes the players this
// machine has and asks the player's upgrade server about each.
#include "base/settings_store.h"
#include "browser/web_view_loader.h"
#include "version_check/version_check_wizard.h"
#include "upgrade/installed_player_probe.h"
#include "upgrade/installed_player_sources.h"
#include "upgrade/upgrade_query.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

using namespace myravia;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The player's names, so that its settings are the ones read.
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kCompany));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));

    const InstalledPlayerProbe probe(InstalledPlayerSources::ForThisMachine(
        SettingsStore(), [] { return WebViewLoader::EngineVersion(); }));

    VersionCheckPage::Services services;
    services.probe = [&probe](InstalledPlayerProbe::Player player) { return probe.Probe(player); };
    const std::string server = UpgradeQuery::serverFromSettings(SettingsStore());
    if (!server.empty()) {
        services.query = [server](const std::string& installed, const std::string& code) {
            return UpgradeQuery(server).run(installed, code, 0);
        };
    }
    services.openAddress = [](const QString& address) { QDesktopServices::openUrl(QUrl(address)); };

    VersionCheckWizard wizard(std::move(services));
    wizard.exec();
    return 0;
}

// The player: hands its command line to a running player, or opens the main
// window and plays what the command line names.
#include <QApplication>
#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

#include "platform/mpv_control.h"
#include "shell/command_line.h"
#include "shell/instance_channel.h"
#include "shell/settings_store.h"
#include "shell/splash_screen.h"
#include "ui/main_frame.h"

using namespace myravia;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kCompany));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));

    std::vector<std::string> args;
    const QStringList list = QCoreApplication::arguments();
    for (int i = 1; i < list.size(); ++i) args.push_back(list[i].toStdString());
    const std::string commandLine = CommandLine::Join(args);
    // "/Uninstall" undoes the file associations, which this build does not make yet.
    if (CommandLine::Parse(commandLine).action == CommandLine::Action::kUninstall) return 0;

    SettingsStore settings;
    InstanceChannel channel;
    if (settings.GetProfileInt("Options", "OpenNewWindow", 0) != 1) {
        if (channel.HandOver(InstanceChannel::Payload(commandLine))) return 0;
    } else {
        CMainFrame::setAnotherPlayerOpen(channel.IsOtherRunning());
    }

    std::unique_ptr<SplashScreen> splash;
    if (commandLine.empty()) splash = std::make_unique<SplashScreen>();
    CMainFrame frame(&settings, [] {
        MpvControl::Options options;
        options.videoOutput = true;
        return std::unique_ptr<MediaPlayerControl>(MpvControl::Create(options));
    });
    frame.show();
    if (splash) {
        splash->show();
        splash->raise();
    }
    channel.Listen([&frame](const std::string& payload) { frame.ReceiveHandOver(payload); });
    if (!commandLine.empty())
        QMetaObject::invokeMethod(&frame, [&frame, commandLine] { frame.ActOnCommandLine(commandLine); },
                                  Qt::QueuedConnection);
    return app.exec();
}

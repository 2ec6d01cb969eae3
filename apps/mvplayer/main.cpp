// The player: one main window that plays what the command line names.
#include <QApplication>
#include <QMetaObject>

#include <memory>
#include <string>
#include <vector>

#include "platform/mpv_control.h"
#include "shell/command_line.h"
#include "shell/settings_store.h"
#include "ui/main_frame.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QString::fromLatin1(myravia::SettingsStore::kCompany));
    QCoreApplication::setApplicationName(QString::fromLatin1(myravia::SettingsStore::kApplication));

    myravia::SettingsStore settings;
    myravia::CMainFrame frame(&settings, [] {
        myravia::MpvControl::Options options;
        options.videoOutput = true;
        return std::unique_ptr<myravia::MediaPlayerControl>(myravia::MpvControl::Create(options));
    });
    frame.show();

    std::vector<std::string> args;
    const QStringList list = QCoreApplication::arguments();
    for (int i = 1; i < list.size(); ++i) args.push_back(list[i].toStdString());
    const std::string commandLine = myravia::CommandLine::Join(args);
    if (!commandLine.empty())
        QMetaObject::invokeMethod(&frame, [&frame, commandLine] { frame.ActOnCommandLine(commandLine); },
                                  Qt::QueuedConnection);
    return app.exec();
}

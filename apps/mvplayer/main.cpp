// The player: start-up hands a second start's command line to the running
// player, or opens the main window and plays what the command line names.
#include "platform/media_module.h"
#include "base/command_line.h"
#include "app/background_check.h"
#include "app/frame_assembler.h"
#include "app/options_sheets.h"
#include "app/player_app.h"
#include "app/running_players.h"
#include "base/app_paths.h"
#include "base/start_trace.h"
#include "app/program_icon.h"
#include "app/splash_screen.h"
#include "ui/main_frame.h"
#include "ui/main_frame_adapter.h"
#include "options/xdg_associations.h"
#include "ui/remote_control.h"
#include "platform/connection_state.h"
#include "platform/mpris_service.h"

#include <QApplication>
#include <QMetaObject>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace myravia;

int main(int argc, char** argv) {
    StartTrace::Mark("main");
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    const CommandLine startLine = CommandLine::fromArguments(args);
    // "/Uninstall" shows no window and must work where there is no display
    // (a package removal, the uninstall helper run from a terminal).
    if (startLine.uninstallRequested() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    StartTrace::Mark("application made");

    PlayerApp player(startLine, PlayerApp::Options{});
    // The desktop's associations, in the folders the environment names.
    QCoreApplication::setOrganizationName(QString::fromLatin1(SettingsStore::kCompany));
    QCoreApplication::setApplicationName(QString::fromLatin1(SettingsStore::kApplication));
    player.setAssociations(
        std::make_unique<XdgAssociations>(XdgAssociations::Locations::fromEnvironment(), SettingsStore()));
    std::unique_ptr<SplashScreen> splash;
    // Every player with a window open holds its file here, so a closing
    // window can tell whether it is the last one.
    // Without a private runtime folder nobody else is seen, and this player
    // stores its window as if it were the only one.
    const std::string runtime = AppPaths::runtimeDir();
    RunningPlayers players(runtime.empty() ? std::string() : runtime + "/myravia-players");
    MainFrame::SetOtherPlayersQuery([&players] { return players.CountOthers() > 0; });
    // A player whose window has closed no longer counts, even while it saves.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [&players] { players.Leave(); });
    player.setMainWindowFactory([&splash, &players](PlayerApp& playerApp, const CommandLine& commandLine) {
        StartTrace::Mark("making the main window");
        players.Join();
        ProgramIcon::Apply();
        // A start with something to play needs libmpv at once: it loads while the window is made.
        // Not sooner: while the loader maps libmpv's libraries, this thread's own first loads
        // (the icon's image readers) would wait for it.
        if (!commandLine.playTarget().empty()) MediaModule::Preload();
        if (commandLine.empty()) splash = std::make_unique<SplashScreen>();
        auto* frame = new MainFrame(&playerApp.settings(), [&playerApp] {
            MpvControl::Options options;
            options.videoOutput = true;
            options.soundFont = playerApp.settings().readString("Options", "SoundFont", "");
            return MediaModule::CreateControl(options);
        });
        FrameAssembler::Assemble(*frame, &playerApp.settings(), [&playerApp] {
            return playerApp.isConnected();
        }).SetServices(&playerApp.associations(), playerApp.cache(), playerApp.ownVersion());
        if (commandLine.playTarget().empty()) frame->StartGuide(playerApp.cache(), playerApp.isConnected());
        else
            frame->StartGuideWhenShown(playerApp.cache(), playerApp.isConnected());
        // Media keys and the desktop's sound applet; without a session bus the player runs as before.
        auto* remote = new RemoteControl(frame, frame);
        if (std::unique_ptr<MprisService> bus = MprisService::OnSessionBus(remote)) {
            remote->SetBus(bus.get());
            bus.release()->setParent(remote);
        }
        StartTrace::Mark("main window made");
        frame->show();
        StartTrace::Mark("main window shown");
        if (splash) {
            splash->show();
            splash->raise();
        }
        if (!commandLine.empty()) {
            const std::string text = commandLine.text();
            QMetaObject::invokeMethod(
                frame, [frame, text] { frame->ActOnCommandLine(text); }, Qt::QueuedConnection);
        }
        return std::unique_ptr<MainWindowLink>(std::make_unique<MainFrameAdapter>(frame));
    });
    const int code = player.exec();
    splash.reset();
    // The saves are done. An upgrade check still waiting for its server
    // would run its network code under the application's destruction.
    if (BackgroundCheck::anyRunning()) {
        players.Leave();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

#include "shell/command_line.h"
#include "shell/player_app.h"

#include <QApplication>

#include <string>
#include <vector>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    myravia::PlayerApp player(myravia::CommandLine::fromArguments(args), myravia::PlayerApp::Options{});
    return player.exec();
}

/*
 * Stands in for a remote player in tests. Reads answer the public state and positionUs fields that
 * the test sets, and every request is appended to calls as readable text. A test can then compare
 * the order of requests with expected strings.
 */
#pragma once

#include <string>
#include <vector>

#include "media/remote_player.h"

namespace myravia::test {

// A remote-controlled player that answers a set state and records requests.
class FakeRemotePlayer : public RemotePlayer {
public:
    RemoteState state;
    std::int64_t positionUs = 0;
    std::vector<std::string> calls;

    RemoteState State() override { return state; }
    std::int64_t PositionUs() override { return positionUs; }
    void Command(RemoteCommand command) override { calls.push_back(Name(command)); }
    // std::to_string keeps the sign, so a backward seek of 5 s records "SeekBy -5000000".
    void SeekBy(std::int64_t offsetUs) override { calls.push_back("SeekBy " + std::to_string(offsetUs)); }
    void SetPosition(const std::string& trackId, std::int64_t us) override {
        calls.push_back("SetPosition " + trackId + " " + std::to_string(us));
    }
    // std::to_string prints a double with six decimals, so a volume of 0.5 records "SetVolume
    // 0.500000".
    void SetVolume(double volume) override { calls.push_back("SetVolume " + std::to_string(volume)); }
    void Raise() override { calls.push_back("Raise"); }
    void Quit() override { calls.push_back("Quit"); }

    // Maps each command to its enumerator's name. A value outside the listed cases falls out of
    // the switch and records "?".
    static std::string Name(RemoteCommand command) {
        switch (command) {
        case RemoteCommand::Play: return "Play";
        case RemoteCommand::Pause: return "Pause";
        case RemoteCommand::PlayPause: return "PlayPause";
        case RemoteCommand::Stop: return "Stop";
        case RemoteCommand::Next: return "Next";
        case RemoteCommand::Previous: return "Previous";
        }
        return "?";
    }
};

}  // namespace myravia::test

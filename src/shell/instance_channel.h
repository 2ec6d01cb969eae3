#pragma once

#include <QLocalServer>
#include <QObject>

#include <functional>
#include <string>

namespace myravia {

// The single-instance channel: the running player listens on a per-user
// local socket; a second start hands its path over and ends.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    // At most this many bytes including the terminator, as the hand-over block.
    static constexpr int kMaxPayload = 260;

    // serverName empty: the player's own name in the user's runtime folder.
    explicit InstanceChannel(std::string serverName = {}, QObject* parent = nullptr);
    ~InstanceChannel() override;

    // The payload a second start sends for its command line: a text without
    // a slash as it is, "/Play x" as x, any other switch text as nothing.
    // File names keep their letter case. Empty when it would not fit.
    static std::string Payload(const std::string& commandLine);

    // Second start: sends the payload to a running player; false when none runs.
    bool HandOver(const std::string& payload, int timeoutMs = 2000);
    // True when a player answers on the channel (nothing is sent).
    bool IsOtherRunning(int timeoutMs = 200) const;
    // First start: listens; every hand-over calls received with the payload,
    // double quotes removed.
    bool Listen(std::function<void(const std::string&)> received);

    const std::string& serverName() const { return name_; }

private:
    std::string name_;
    QLocalServer server_;
    std::function<void(const std::string&)> received_;
};

}  // namespace myravia

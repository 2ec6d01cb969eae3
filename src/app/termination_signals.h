#pragma once

#include <QObject>

class QSocketNotifier;

namespace myravia {

// Turns SIGTERM, SIGINT and SIGHUP into a signal on the user-interface thread,
// so that the end of a desktop session, a closed terminal or Ctrl+C closes the
// player as its close command does and the shutdown saves still run.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    static void handler(int signalNumber);
    void onReadable();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace myravia

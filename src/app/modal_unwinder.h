#pragma once

#include <QObject>

#include <functional>

class QTimer;

namespace myravia {

// Ends every modal dialog, message box, popup menu and drag as if the user had
// cancelled it, and keeps cancelling any that opens afterwards, so that a
// request to end reaches the normal close however deep the event loops are
// nested. Nothing is answered with Yes: a cancelled box returns no button.
class ModalUnwinder : public QObject {
    Q_OBJECT
public:
    explicit ModalUnwinder(QObject* parent = nullptr);
    ~ModalUnwinder() override;

    // Starts cancelling; whenClear runs once, from the event loop, as soon as
    // no modal window, popup or drag is left open.
    void start(std::function<void()> whenClear);
    bool active() const { return active_; }
    // Cancels what is open now; true when nothing was left to cancel.
    bool sweep();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void poll();

    bool active_ = false;
    std::function<void()> whenClear_;
    QTimer* timer_ = nullptr;
};

}  // namespace myravia

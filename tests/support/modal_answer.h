#pragma once

#include <QApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <utility>

namespace myravia::test {

// Answers the next modal window as soon as it is shown, however late that is.
// A fixed timer would either fire before a slow dialog opens (and the dialog
// then waits forever) or slow every run down. The answer runs inside the
// dialog's own event loop, so it may close it.
class ModalAnswer : public QObject {
public:
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        QApplication::instance()->installEventFilter(this);
    }
    ~ModalAnswer() override { QApplication::instance()->removeEventFilter(this); }
    ModalAnswer(const ModalAnswer&) = delete;
    ModalAnswer& operator=(const ModalAnswer&) = delete;

    bool answered() const { return answered_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || seen_) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !window->isModal()) return false;
        seen_ = true;
        QPointer<QWidget> guard(window);
        QMetaObject::invokeMethod(
            this,
            [this, guard] {
                if (!guard) return;
                answer_(guard.data());
                answered_ = true;
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::function<void(QWidget*)> answer_;
    bool seen_ = false;
    bool answered_ = false;
};

}  // namespace myravia::test

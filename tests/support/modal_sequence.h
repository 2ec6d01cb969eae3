#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace myravia::test {

// Answers each modal window in turn as it shows and notes what it said. A
// window nobody planned for is rejected, so a wrong turn fails instead of hanging.
class ModalSequence : public QObject {
public:
    struct Seen {
        QString title;
        QString text;  // a message box's text
    };
    explicit ModalSequence(std::deque<std::function<void(QWidget*)>> answers) : answers_(std::move(answers)) {
        QApplication::instance()->installEventFilter(this);
    }
    ~ModalSequence() override { QApplication::instance()->removeEventFilter(this); }
    const std::vector<Seen>& seen() const { return seen_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box made again at the same address is a new box.
        if (event->type() == QEvent::Hide) handled_.remove(qobject_cast<QWidget*>(watched));
        if (event->type() != QEvent::Show) return false;
        auto* window = qobject_cast<QWidget*>(watched);
        if (!window || !window->isWindow() || !window->isModal() || handled_.contains(window)) return false;
        handled_.insert(window);
        auto* box = qobject_cast<QMessageBox*>(window);
        seen_.push_back({window->windowTitle(), box ? box->text() : QString()});
        std::function<void(QWidget*)> answer = [](QWidget* w) {
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        };
        if (!answers_.empty()) {
            answer = std::move(answers_.front());
            answers_.pop_front();
        }
        QPointer<QWidget> guard(window);
        QMetaObject::invokeMethod(
            this,
            [guard, answer] {
                if (guard) answer(guard.data());
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    std::deque<std::function<void(QWidget*)>> answers_;
    std::vector<Seen> seen_;
    QSet<QWidget*> handled_;
};

}  // namespace myravia::test

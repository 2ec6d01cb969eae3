#pragma once

#include "skin/skin_ids.h"

#include "skin/button_layout.h"

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace myravia {

// A button drawn entirely from one skin bitmap that holds its four looks.
// It fires on the press, not on the release, and shows its raised look while
// the mouse is over it (holding the mouse so it notices the pointer leaving).
class SkinButton : public QWidget {
    Q_OBJECT

public:
    explicit SkinButton(QWidget* owner = nullptr);

    // Makes the button a visible child of owner at (x, y). False when the
    // bitmap is empty or has no opaque pixel. A SkinPane owner gets the
    // command through its command handler; other owners connect to commandIssued.
    bool Create(QWidget* owner, CommandId commandId, int x, int y, const QImage& bitmap,
                const ButtonLayout& layout);
    // New bitmap and layout after a skin change.
    bool Apply(int x, int y, const QImage& bitmap, const ButtonLayout& layout);
    void Enable(bool enabled);
    // Drops the hover look and the mouse; owners call it after acting on a press.
    void Release();
    // Replaces the raised look's offsets (the mute button shows its state there).
    void SetRaisedLook(int x, int y);
    void SetLatched(bool latched);

    CommandId AssignedCommand() const { return commandId_; }
    // False for a button made without a command (not created yet).
    bool HasCommand() const { return commandId_ != CommandId{}; }
    bool IsHover() const { return hover_; }
    bool IsLatched() const { return latched_; }
    QPoint CurrentLook() const { return look_; }
    const ButtonLayout& Layout() const { return layout_; }
    const QImage& Bitmap() const { return bitmap_; }

signals:
    void CommandIssued(myravia::CommandId commandId, myravia::SkinButton* button);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void hideEvent(QHideEvent*) override;
    void leaveEvent(QEvent*) override;
    void changeEvent(QEvent*) override;
    bool event(QEvent*) override;

private:
    void RefreshLook();
    void DropHover();

    QImage bitmap_;
    ButtonLayout layout_;
    QRegion wholeShape_;
    QPoint look_;
    bool hover_ = false;
    bool latched_ = false;
    CommandId commandId_{};
};

}  // namespace myravia

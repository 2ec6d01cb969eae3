#pragma once

#include <QColor>
#include <QLabel>

namespace myravia {

// A text display in a skinned window: coloured text on a coloured ground,
// the system's dialog font, and an optional thin border.
class SkinLabel : public QLabel {
    Q_OBJECT

public:
    // The player's displays: green text on black inside a thin border.
    static QColor defaultTextColour() { return QColor(0, 225, 0); }
    static QColor defaultBackground() { return QColor(0, 0, 0); }

    explicit SkinLabel(QWidget* parent = nullptr, QColor text = defaultTextColour(),
                       QColor background = defaultBackground(), bool border = true);

    void setColours(const QColor& text, const QColor& background);
    void setBorder(bool border);
    QColor textColour() const { return text_; }
    QColor backgroundColour() const { return background_; }
    bool hasBorder() const { return border_; }

private:
    QColor text_;
    QColor background_;
    bool border_ = true;
};

}  // namespace myravia

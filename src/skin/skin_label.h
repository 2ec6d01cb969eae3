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

    // The lines as drawn: wrapped (when word wrap is on) and cut to the
    // display, the last one shown ending in an ellipsis when text was cut.
    QStringList shownLines() const;
    // True when the display cannot show the whole text; its tip then shows it.
    bool isElided() const;
    // What the tip shows now: the whole text when it is cut, else the display's tip.
    QString shownToolTip() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The lines shown; cut tells whether any text had to go.
    QStringList fit(bool* cut) const;

    QColor text_;
    QColor background_;
    bool border_ = true;
};

}  // namespace myravia

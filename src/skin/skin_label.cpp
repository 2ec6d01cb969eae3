#include "skin/skin_label.h"

#include <QFontDatabase>
#include <QPalette>

namespace myravia {

SkinLabel::SkinLabel(QWidget* parent, QColor text, QColor background, bool border) : QLabel(parent) {
    setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    setAutoFillBackground(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);  // clip titles come from media files
    setColours(text, background);
    setBorder(border);
}

void SkinLabel::setColours(const QColor& text, const QColor& background) {
    text_ = text;
    background_ = background;
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Light, text.darker(200));
    pal.setColor(QPalette::Dark, text.darker(200));
    setPalette(pal);
}

void SkinLabel::setBorder(bool border) {
    border_ = border;
    setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    setLineWidth(1);
}

}  // namespace myravia

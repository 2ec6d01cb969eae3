/*
 * Draws its own text instead of using QLabel's painting, so that what is painted, what counts as
 * cut and what the tip shows all come from one computation. fit() splits the text at newlines,
 * wraps each paragraph at the contents width with QTextLayout, folds the lines that do not fit
 * into the last visible one, and elides every line. paintEvent draws those lines one row each;
 * event() shows the whole text as the tip whenever fit() reports a cut. Colours are kept both in
 * fields and in the palette.
 */
#include "skin/skin_label.h"

#include <QFontDatabase>
#include <QHelpEvent>
#include <QPainter>
#include <QPalette>
#include <QTextLayout>
#include <QToolTip>

namespace myravia {

// Both setters run here, so the fields, the palette and the frame agree from the start.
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
    // Light and Dark take the text colour at half brightness (darker(200)), so a frame drawn with
    // these roles uses a dim text colour rather than the style's.
    pal.setColor(QPalette::Light, text.darker(200));
    pal.setColor(QPalette::Dark, text.darker(200));
    setPalette(pal);
}

void SkinLabel::setBorder(bool border) {
    border_ = border;
    setFrameStyle(border ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    // The width is set even when the frame is removed, so turning the border back on gives a
    // one-pixel box.
    setLineWidth(1);
}

QStringList SkinLabel::shownLines() const { return fit(nullptr); }

// Nothing is cached: each call wraps and elides the whole text again for the current size and
// font.
bool SkinLabel::isElided() const {
    bool cut = false;
    fit(&cut);
    return cut;
}

QStringList SkinLabel::fit(bool* cut) const {
    const QRect box = contentsRect();
    const QFontMetrics metrics(font());
    // Kept at least 1 so the layout and elidedText never get a zero or negative width, such as
    // before the label is laid out.
    const int width = std::max(1, box.width());
    // Every paragraph wrapped at the display's width, or as one line each.
    QStringList lines;
    for (const QString& paragraph : text().split(QLatin1Char('\n'))) {
        // An empty paragraph stays as a blank line; with word wrap off, a paragraph is one line
        // that only eliding can shorten.
        if (!wordWrap() || paragraph.isEmpty()) {
            lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, font());
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // Trimming drops the space at each break, so a wrapped line does not start with it.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
    }
    bool elided = false;
    // Whole lines that fit the height, at least one: a 40-pixel box with 15-pixel line spacing
    // gives 2.
    const int fit = std::max(1, box.height() / std::max(1, metrics.lineSpacing()));
    if (lines.size() > fit) {
        // The last line shown carries on into what is cut, so it ends in an ellipsis.
        const QString rest = lines.mid(fit - 1).join(QLatin1Char(' '));
        lines = lines.mid(0, fit - 1);
        lines << rest;
    }
    for (QString& line : lines) {
        const QString shown = metrics.elidedText(line, Qt::ElideRight, width);
        elided = elided || shown != line;
        line = shown;
    }
    if (cut) *cut = elided;
    return lines;
}

QString SkinLabel::shownToolTip() const { return isElided() ? text() : toolTip(); }

void SkinLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    drawFrame(&p);
    const QRect box = contentsRect();
    p.setClipRect(box);
    p.setPen(palette().color(QPalette::WindowText));
    p.setFont(font());
    const QFontMetrics metrics(font());
    const QStringList lines = shownLines();
    // Because fit() keeps at least one line, the lines can be taller than the box; max(0, ...)
    // then keeps them starting at the top.
    const int used = int(lines.size()) * metrics.lineSpacing();
    int y = box.top();
    if (alignment() & Qt::AlignVCenter) y += std::max(0, box.height() - used) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += std::max(0, box.height() - used);
    for (const QString& line : lines) {
        const QRect row(box.left(), y, box.width(), metrics.lineSpacing());
        // Each line is drawn in its own row with the label's horizontal alignment; TextSingleLine
        // stops drawText from wrapping it again.
        p.drawText(row, int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter | Qt::TextSingleLine,
                   line);
        y += metrics.lineSpacing();
    }
}

bool SkinLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = shownToolTip();
        if (tip.isEmpty()) QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        // Returning true keeps QLabel from showing its plain toolTip over this one; an empty tip
        // hides any tip already shown.
        return true;
    }
    return QLabel::event(event);
}

}  // namespace myravia

/*
 * Shows a centred, word-wrapped label over its skinned pane; the label lets mouse events through
 * to the pane beneath.
 */
#include "placeholder_pane.h"

#include <QLabel>

namespace myravia {

PlaceholderPane::PlaceholderPane(Config config, const QString& text, QWidget* parent,
                                 SkinManager* manager)
    : SkinPane(std::move(config), parent, manager), label_(new QLabel(text, this)) {
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    label_->setStyleSheet(QStringLiteral("color: rgb(0, 225, 0); background: black; padding: 6px;"));
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PlaceholderPane::SetText(const QString& text) { label_->setText(text); }
QString PlaceholderPane::text() const { return label_->text(); }

void PlaceholderPane::resizeEvent(QResizeEvent* event) {
    SkinPane::resizeEvent(event);
    // Two thirds of the width, a third of the height but at least 40: a 300 by 90 pane gets a 200
    // by 40 label at (50, 25).
    const int w = width() * 2 / 3;
    const int h = std::max(40, height() / 3);
    label_->setGeometry((width() - w) / 2, (height() - h) / 2, w, h);
}

}  // namespace myravia

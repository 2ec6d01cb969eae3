/*
 * Draws and lays out the Hot Keys page: one grid row per key, pairing a 112 by 48 picture with its
 * caption from kTexts. KeyPicture paints on a transparent pixmap a key cap labelled F5 to F8 by
 * index, an arrow, and a blue sign chosen by index. The constructor only places pictures and
 * captions in the grid; nothing here reads or writes settings.
 */
#include "options/hot_keys_page.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace myravia {

// Parallel to the pictures: kTexts[i] is the caption for KeyPicture(i), whose cap reads F(i+5).
const char* const HotKeysPage::kTexts[kKeys] = {
    "Maximize/Restore Toggle Key",
    "Guide/Player Toggle Key",
    "Minimize/Restore Toggle Key",
    "Full Screen/Restore Toggle Key",
};

namespace {

constexpr int kWidth = 112;
constexpr int kHeight = 48;

// A window outline with a title bar, in r.
void drawWindow(QPainter& p, const QRectF& r) {
    p.drawRect(r);
    // The title bar is a 3-pixel strip along the top, filled in the pen's colour so it matches the
    // outline.
    p.fillRect(QRectF(r.left(), r.top(), r.width(), 3), p.pen().color());
}

}  // namespace

QPixmap HotKeysPage::KeyPicture(int index) {
    // Fixed size; every coordinate below is in pixels within this 112 by 48 area.
    QPixmap picture(kWidth, kHeight);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // The key cap, with its label.
    const QRectF cap(2, 4, 40, 40);
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.setBrush(QColor(236, 236, 236));
    p.drawRoundedRect(cap, 6, 6);
    p.setBrush(QColor(250, 250, 250));
    // Inner face inset 4 at the sides, 3 at the top and 7 at the bottom, leaving a thicker lower
    // rim; the label is centred in the same rect.
    p.drawRoundedRect(cap.adjusted(4, 3, -4, -7), 4, 4);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(13);
    p.setFont(font);
    p.setPen(QColor(30, 30, 30));
    // Index 0 reads F5, index 3 reads F8.
    p.drawText(cap.adjusted(4, 3, -4, -7), Qt::AlignCenter, QStringLiteral("F%1").arg(index + 5));

    // An arrow from the key to the sign.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawLine(QPointF(46, 24), QPointF(58, 24));
    QPainterPath head;
    head.moveTo(60, 24);
    head.lineTo(55, 20.5);
    head.lineTo(55, 27.5);
    head.closeSubpath();
    p.fillPath(head, QColor(60, 60, 60));

    // Shapes from here on are unfilled, so only drawWindow's title bar and the explicit fills come
    // out solid.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(20, 70, 160), 1.5));
    switch (index) {
    case 0:  // a small window and a large one
        drawWindow(p, QRectF(66, 18, 14, 12));
        drawWindow(p, QRectF(84, 8, 24, 32));
        break;
    case 1: {  // two panes, swapped
        drawWindow(p, QRectF(66, 10, 18, 28));
        drawWindow(p, QRectF(90, 10, 18, 28));
        p.drawLine(QPointF(70, 24), QPointF(80, 24));
        p.drawLine(QPointF(94, 24), QPointF(104, 24));
        break;
    }
    case 2:  // a window going down to a bar
        drawWindow(p, QRectF(70, 6, 30, 22));
        p.fillRect(QRectF(66, 38, 40, 4), QColor(20, 70, 160));
        p.drawLine(QPointF(85, 30), QPointF(85, 36));
        break;
    // Index 3, and any index outside 0..2, draws the full-screen sign.
    default:  // a window filling a screen
        p.drawRect(QRectF(64, 6, 46, 36));
        p.fillRect(QRectF(67, 9, 40, 30), QColor(20, 70, 160, 90));
        break;
    }
    return picture;
}

HotKeysPage::HotKeysPage(QWidget* parent) : SheetPage(parent) {
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < kKeys; ++i) {
        auto* picture = new QLabel(this);
        picture->setPixmap(KeyPicture(i));
        grid->addWidget(picture, i, 0);
        grid->addWidget(new QLabel(QString::fromLatin1(kTexts[i]), this), i, 1);
    }
    grid->setColumnStretch(1, 1);
    // The extra stretch row below the last key keeps the rows packed at the top.
    grid->setRowStretch(kKeys, 1);
}

}  // namespace myravia

#pragma once

#include <QColor>
#include <QImage>
#include <QString>

// Draws every bitmap of a skin with QPainter from a small set of theme colours.
class SkinArtist {
public:
    struct Theme {
        QString name;
        QColor bodyTop, bodyBottom;  // window face gradient
        QColor rail;                 // side rail and header bands
        QColor edgeLight, edgeDark;  // bevel lines
        QColor inset, insetBorder;   // recessed areas (video, lists)
        QColor accent, accentDark;   // highlights, the Play button
        QColor text, textDim;
        QColor button, buttonHover;  // round button faces
        int corner;                  // outline corner size
        bool chamfer;                // cut corners instead of round ones
        bool flat;                   // no gradients (small files)
    };

    static Theme Graphite();  // the built-in skin
    static Theme Ember();     // the shipped second skin

    explicit SkinArtist(Theme theme) : t_(std::move(theme)) {}

    // The bitmap of a built-in resource number, at its listed size.
    QImage Draw(int resource) const;

private:
    QImage frame() const;
    QImage toggles() const;
    QImage closeMin() const;
    QImage logo() const;
    QImage player() const;
    QImage playerButtons() const;
    QImage record() const;
    QImage mute() const;
    QImage zoom() const;
    QImage volumeLine() const;
    QImage volumeThumb() const;
    QImage progressTrack() const;
    QImage progressThumb() const;
    QImage library() const;
    QImage libraryButtons() const;
    QImage folderIcon() const;
    QImage familyIcon(int resource) const;
    QImage browser() const;
    QImage browserButtons() const;

    Theme t_;
};

#pragma once
#include <QColor>

// The built-in skin's colours (graphite with a blue accent), shared by the
// fall-back guide movies and the about page.
namespace guide_palette {

inline const QColor kBodyTop(0x3a, 0x40, 0x4b);
inline const QColor kBodyBottom(0x1d, 0x20, 0x26);
inline const QColor kRail(0x24, 0x28, 0x2f);
inline const QColor kEdgeLight(0x5c, 0x65, 0x74);
inline const QColor kEdgeDark(0x0c, 0x0d, 0x10);
inline const QColor kInset(0x0b, 0x0d, 0x10);
inline const QColor kAccent(0x3d, 0xa5, 0xf4);
inline const QColor kAccentDark(0x1b, 0x5f, 0xb0);
inline const QColor kText(0xe8, 0xec, 0xf2);
inline const QColor kTextDim(0x9a, 0xa3, 0xb2);
inline const QColor kButton(0x3b, 0x42, 0x4e);
inline const QColor kButtonHover(0x52, 0x5c, 0x6c);

inline const char* kFamily = "DejaVu Sans";

}  // namespace guide_palette

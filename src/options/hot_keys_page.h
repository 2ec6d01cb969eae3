#pragma once

#include "options/sheet_page.h"

#include <QPixmap>

namespace myravia {

// The Hot Keys page: the four function keys of the main window, each as a
// small picture of the key with what it does.
class HotKeysPage : public SheetPage {
    Q_OBJECT
public:
    static constexpr int kKeys = 4;
    static const char* const kTexts[kKeys];

    explicit HotKeysPage(QWidget* parent = nullptr);

    // The picture of one key: its cap and a sign of what it does.
    static QPixmap KeyPicture(int index);
};

}  // namespace myravia

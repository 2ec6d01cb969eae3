#pragma once

#include <QWidget>

namespace myravia {

// One page of the options sheet. The sheet activates a page each time it is
// shown and, on OK or Apply, applies every page that has been shown.
class SheetPage : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // The page became the current one.
    virtual void activate() {}
    // Writes the page's choices; false keeps the sheet open (a value refused).
    virtual bool apply() { return true; }

signals:
    // The user changed something: the sheet enables Apply.
    void changed();
};

}  // namespace myravia

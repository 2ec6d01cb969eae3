#pragma once

#include <QString>

class QWidget;

namespace myravia {

// What shows a web page inside one of the player's windows.
class PageView {
public:
    virtual ~PageView() = default;
    virtual QWidget* widget() = 0;
    virtual void Navigate(const QString& address) = 0;
    // The address now shown ("" before the first page).
    virtual QString address() const = 0;
};

}  // namespace myravia

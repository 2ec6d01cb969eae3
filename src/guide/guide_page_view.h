#pragma once

#include <QString>

class QWidget;

namespace myravia {

// What shows a page in the guide's bottom area.
class GuidePageView {
public:
    virtual ~GuidePageView() = default;
    virtual QWidget* widget() = 0;
    virtual void Navigate(const QString& address) = 0;
};

}  // namespace myravia

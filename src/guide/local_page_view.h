#pragma once

#include "guide/guide_page_view.h"

class QTextBrowser;

namespace myravia {

// Local pages (the guide's own about page and what lies beside its movies)
// drawn as rich text; a link to the web opens in the desktop's browser.
class LocalPageView : public GuidePageView {
public:
    explicit LocalPageView(QWidget* parent);
    QWidget* widget() override;
    void Navigate(const QString& address) override;

private:
    QTextBrowser* browser_;
};

}  // namespace myravia

#pragma once

#include "browser/page_view.h"

class QTextBrowser;

namespace myravia {

// Local pages drawn as rich text, for when the web engine module is not
// installed; a link to the web opens in the desktop's browser.
class LocalPageView : public PageView {
public:
    explicit LocalPageView(QWidget* parent);
    QWidget* Widget() override;
    void Navigate(const QString& address) override;
    QString Address() const override;
    void Back() override;
    void Forward() override;
    void Refresh() override;
    void SetLinkFilter(LinkFilter filter) override { filter_ = std::move(filter); }
    void SetFrameLinkFilter(FrameLinkFilter filter) override { frameFilter_ = std::move(filter); }

private:
    QTextBrowser* browser_;
    LinkFilter filter_;
    FrameLinkFilter frameFilter_;
};

}  // namespace myravia

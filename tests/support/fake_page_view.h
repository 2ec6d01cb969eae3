#pragma once

#include "browser/page_view.h"

#include <QLabel>
#include <QStringList>

namespace myravia::test {

// A page view that records what it is asked to do. A navigation passes the
// link filter first, as the web engine's does; the filter's refusal leaves
// the address where it was.
class FakePageView : public PageView {
public:
    explicit FakePageView(QWidget* parent) : label_(new QLabel(parent)) {}
    QWidget* Widget() override { return label_; }
    void Navigate(const QString& address) override {
        calls << "Navigate " + address;
        if (filter_ && filter_(address)) return;
        address_ = address;
        label_->setText(address);
        if (load_) load_(address);
    }
    QString Address() const override { return address_; }
    void Back() override { calls << "Back"; }
    void Forward() override { calls << "Forward"; }
    void Stop() override { calls << "Stop"; }
    void Refresh() override { calls << "Refresh"; }
    void Print() override { calls << "Print"; }
    void SetLinkFilter(LinkFilter filter) override { filter_ = std::move(filter); }
    void SetHistoryListener(HistoryListener listener) override { history_ = std::move(listener); }
    void SetLoadListener(LoadListener listener) override { load_ = std::move(listener); }
    void SetFrameLinkFilter(FrameLinkFilter filter) override { frameFilter_ = std::move(filter); }

    // A link of one of the page's frames, as the web engine reports it:
    // true when the page's own navigation was stopped.
    bool ClickFrameLink(const QString& address, const QString& target, const QString& base) {
        return frameFilter_ && frameFilter_(address, target, base);
    }
    // A page's link clicked: offered to the filter, followed unless refused.
    bool ClickLink(const QString& address) {
        if (filter_ && filter_(address)) return false;
        address_ = address;
        return true;
    }
    void TellHistory(bool back, bool forward) {
        if (history_) history_(back, forward);
    }

    QStringList calls;

private:
    QLabel* label_;
    QString address_;
    LinkFilter filter_;
    HistoryListener history_;
    LoadListener load_;
    FrameLinkFilter frameFilter_;
};

}  // namespace myravia::test

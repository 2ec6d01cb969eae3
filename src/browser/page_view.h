#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace myravia {

// What shows a web page inside one of the player's windows. The browser
// window drives history and printing through it; a view that cannot do one
// of them leaves it as nothing.
class PageView {
public:
    // Asked before the view goes to an address; true keeps the view where it is.
    using LinkFilter = std::function<bool(const QString& address)>;
    // Whether there is a page to go back and forward to.
    using HistoryListener = std::function<void(bool canGoBack, bool canGoForward)>;
    // A document finished loading at this address.
    using LoadListener = std::function<void(const QString& address)>;
    // Asked before the page or one of its frames goes to an address: target is
    // the name of the frame it goes to ("" when not known), base the address
    // of the document that asked ("" when not known). An address may be a
    // script address ("javascript:top.video.location.href='a.wmv'") as the
    // link wrote it. True keeps the page where it is.
    using FrameLinkFilter =
        std::function<bool(const QString& address, const QString& target, const QString& base)>;

    virtual ~PageView() = default;
    virtual QWidget* Widget() = 0;
    virtual void Navigate(const QString& address) = 0;
    // The address now shown ("" before the first page).
    virtual QString Address() const = 0;

    virtual void Back() {}
    virtual void Forward() {}
    virtual void Stop() {}
    virtual void Refresh() {}
    virtual void Print() {}
    virtual void SetLinkFilter(LinkFilter) {}
    virtual void SetHistoryListener(HistoryListener) {}
    virtual void SetLoadListener(LoadListener) {}
    virtual void SetFrameLinkFilter(FrameLinkFilter) {}
};

}  // namespace myravia

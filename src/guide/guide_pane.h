#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guide/guide_locations.h"
#include "browser/guide_link_router.h"
#include "browser/page_view.h"
#include "media/media_address.h"
#include "swf/movie_player_link.h"

class QMenu;

namespace myravia {

class CacheFreshness;
class DownloadCache;
class SwfHostWindow;

// The media guide: a thin strip of one movie on top and a larger area below
// that shows a second movie or a page. The movies are menus: what they ask
// for comes back here and goes to the player, the browser, or one of the two
// areas.
class GuidePane : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTopHeight = 30;

    // A page shown in the bottom area; made when the first page is shown.
    using PageViewFactory = std::function<std::unique_ptr<PageView>(QWidget* parent)>;

    GuidePane(DownloadCache* cache, QWidget* parent);
    ~GuidePane() override;

    // Chooses the locations and starts both movies (they load shortly after).
    void Start(const GuideLocations& locations, const std::string& programFolder);
    void SetPageViewFactory(PageViewFactory factory) { pageFactory_ = std::move(factory); }
    // The download cache the movies come through (null: no downloads).
    void SetCache(DownloadCache* cache);

    // The size the next bottom-area request asks for (0 = none).
    void RequestBottomSize(int width, int height) {
        bottomWidth_ = width;
        bottomHeight_ = height;
    }
    // The "guide", "top" and first bottom requests.
    void ShowInBottom(const std::string& url);
    void ShowInTop(const std::string& url);
    void ShowBottomArea(const std::string& url);
    // Pages of the search server (addresses starting with prefix) open the
    // browser window at the search size.
    void SetSearchServer(const std::string& prefix) { router_ = GuideLinkRouter(prefix); }
    // A link or script of the page shown below asks for address in frame
    // target (see PageView::FrameLinkFilter); true when it was taken from the page.
    bool RoutePageLink(const QString& address, const QString& target, const QString& base);
    // The local copy of a cached address, or the address itself.
    std::string Resolve(const std::string& url) const;

    // Back one step: within the page shown, else to what the bottom area
    // showed before. False when there is nothing to go back to.
    bool GoBack();
    bool CanGoBack() const;
    // Both areas as the guide started.
    void ShowStart();
    bool IsAtStart() const;
    // True while a page (not a movie) fills the bottom area.
    bool ShowsPage() const { return page_ && !pageAddress_.isEmpty() && !page_->Widget()->isHidden(); }
    // The menu a page of the guide opens (Back, Guide Start).
    std::unique_ptr<QMenu> BuildPageMenu();

    SwfHostWindow* TopWindow() const { return top_; }
    SwfHostWindow* BottomWindow() const { return bottom_; }
    QWidget* Page() const { return page_ ? page_->Widget() : nullptr; }
    const std::string& TopBase() const { return topBase_; }
    const std::string& BottomBase() const { return bottomBase_; }
    // The address of the page shown in the bottom area ("" while a movie shows).
    const QString& ShownAddress() const { return pageAddress_; }

signals:
    // "video": an address for the player pane, with the origin of the movie that asked.
    void VideoRequested(const QString& address, myravia::AddressOrigin origin);
    // "minibrowser": an address for the browser pane, with the size asked for
    // (0 = none); an empty address: show the pane as it is.
    void BrowserRequested(const QString& address, const QSize& size);
    // The main window should grow by this much for a page or movie asked at a size.
    void GrowRequested(const QSize& by);
    // FSCommand "library" of a guide movie.
    void LibraryRequested();
    // What the guide shows changed: it may have left its start or come back to it.
    void PlaceChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OnRelayed(bool fromTop, swf::RelayTarget target, const QString& text, AddressOrigin origin);
    void OnCommand(const QString& command, const QString& arguments);
    void ShowPage(const std::string& url);
    std::string PageAddress(const std::string& url) const;
    void LayOut();
    // Gives the window the local copy of url when there is one, and asks the
    // server meanwhile whether the copy is still current.
    void PlaceMovie(SwfHostWindow* window, const std::string& url);
    void TakeRequestedBottomSize(int width, int height);

    DownloadCache* cache_;
    SwfHostWindow* top_ = nullptr;
    SwfHostWindow* bottom_ = nullptr;
    std::unique_ptr<PageView> page_;
    std::unique_ptr<CacheFreshness> topCheck_;
    std::unique_ptr<CacheFreshness> bottomCheck_;
    PageViewFactory pageFactory_;
    GuideLinkRouter router_;
    std::string programFolder_;
    std::string topBase_;
    std::string bottomBase_;
    std::string guideUrl_;
    QString pageAddress_;
    // Where the guide started, what it shows now, and what it showed before.
    std::string startTop_;
    std::string startBottom_;
    std::string topNow_;
    std::string bottomNow_;
    std::vector<std::string> backStack_;
    bool goingBack_ = false;
    bool pageCanGoBack_ = false;
    int bottomWidth_ = 0;
    int bottomHeight_ = 0;
    bool hiddenOnce_ = false;
};

}  // namespace myravia

/*
 * Shows the guide as two stacked areas: a top movie window kTopHeight high and, below it, either a
 * second movie window or a web page view that is created the first time it is needed. Start
 * records the starting addresses. After that, requests relayed by the movies (OnRelayed) and links
 * clicked in the page (RoutePageLink) either replace the top or bottom content through ShowInTop
 * and ShowInBottom, or are passed on as signals for the video player, the mini browser and the
 * library. Each bottom address that is replaced goes onto a back stack of at most 50 entries,
 * which GoBack consults only after the page's own history. Movies found in the download cache play
 * from the local copy while a freshness check replaces them when a newer one arrives.
 */
#include "guide_pane.h"

#include "base/cache_entry.h"
#include "base/download_cache.h"
#include "browser/web_view_loader.h"
#include "swf/host/cache_freshness.h"
#include "swf/host/relay_request.h"
#include "swf/host/swf_host_window.h"

#include <QMenu>
#include <QShortcut>
#include <QMetaMethod>
#include <QShowEvent>
#include <QUrl>

#include <filesystem>
#include <memory>

namespace myravia {

namespace {

// What a movie from a server may show in the guide or the browser: pages and
// movies of the web, never a file of this computer (the cache's own copies included).
bool MayShow(const std::string& address, AddressOrigin origin) {
    // Links written by local documents are not limited here; a server's document may only show
    // http or https addresses that MediaAddress accepts for that origin.
    if (origin != AddressOrigin::NetworkDocument) return true;
    const std::string scheme = MediaAddress::SchemeOf(address);
    return (scheme == "http" || scheme == "https") && MediaAddress::Parse(address, origin).has_value();
}

// Steps back the guide remembers; older ones are forgotten.
constexpr std::size_t kBackSteps = 50;

// Who wrote a page's link: a page of this computer, or one from a server.
AddressOrigin OriginOfPage(const QString& page) {
    // Only a file: URL counts as local; any other page, including an empty one, is treated as
    // coming from a server.
    return QUrl(page).isLocalFile() ? AddressOrigin::LocalDocument : AddressOrigin::NetworkDocument;
}

std::string ExtensionOf(const std::string& url) {
    // The query and fragment are cut first and the rest lowered, so "main.SWF?x=1" gives "swf",
    // and "a.b/page" gives "" because its dot comes before the slash.
    std::string path = url.substr(0, url.find_first_of("?#"));
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string ext;
    for (char c : path.substr(dot + 1)) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

}  // namespace

GuidePane::GuidePane(DownloadCache* cache, QWidget* parent) : QWidget(parent), cache_(cache) {
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    top_ = new SwfHostWindow(cache_, this);
    top_->setObjectName(QStringLiteral("MV_GuideTop"));
    bottom_ = new SwfHostWindow(cache_, this);
    bottom_->setObjectName(QStringLiteral("MV_GuideBottom"));
    // Queued: a request may replace the movie whose action is asking.
    connect(
        top_, &SwfHostWindow::Relayed, this,
        [this](swf::RelayTarget t, const QString& text, AddressOrigin origin) {
            OnRelayed(true, t, text, origin);
        },
        Qt::QueuedConnection);
    connect(
        bottom_, &SwfHostWindow::Relayed, this,
        [this](swf::RelayTarget t, const QString& text, AddressOrigin origin) {
            OnRelayed(false, t, text, origin);
        },
        Qt::QueuedConnection);
    for (SwfHostWindow* w : {top_, bottom_})
        connect(w, &SwfHostWindow::CommandRequested, this, &GuidePane::OnCommand, Qt::QueuedConnection);
    // Said once the first movies are in (the bottom one only where it holds a
    // movie): the process tests read what the player has loaded after it.
    auto told = std::make_shared<bool>(false);
    for (SwfHostWindow* w : {top_, bottom_}) {
        connect(w, &SwfHostWindow::LoadFinished, this, [this, told] {
            // The line is logged only when the top movie has a file and the bottom movie either
            // has one too or is hidden because a page is shown instead.
            if (*told || top_->LoadedFile().empty()) return;
            if (!bottom_->isHidden() && bottom_->LoadedFile().empty()) return;
            *told = true;
            qInfo("mvplayer: guide drawn");
        });
    }
    // Pages are created through this factory on first use in ShowPage.
    pageFactory_ = [](QWidget* owner) { return WebViewLoader::Create(owner); };
    // The usual key for going back, wherever the focus is inside the guide.
    auto* back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    // The shortcut fires while focus is anywhere inside the pane, including inside the page view.
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] { GoBack(); });
    LayOut();
}

GuidePane::~GuidePane() = default;

// Only the two movie windows get the new cache; Resolve and later placements also read cache_.
void GuidePane::SetCache(DownloadCache* cache) {
    cache_ = cache;
    top_->SetCache(cache);
    bottom_->SetCache(cache);
}

void GuidePane::Start(const GuideLocations& locations, const std::string& programFolder) {
    programFolder_ = programFolder;
    // Both movie windows get the "fscommand" folder under the program folder.
    const std::string fscommand = (std::filesystem::path(programFolder) / "fscommand").string();
    top_->SetProgramFolder(fscommand);
    bottom_->SetProgramFolder(fscommand);
    // The bases are the folders that relative relay requests are resolved against, one for each
    // area.
    topBase_ = RelayRequest::DirectoryOf(locations.top);
    bottomBase_ = RelayRequest::DirectoryOf(locations.bottom);
    startTop_ = topNow_ = locations.top;
    startBottom_ = bottomNow_ = locations.bottom;
    // A new start forgets all earlier steps back.
    backStack_.clear();
    emit PlaceChanged();
    PlaceMovie(top_, locations.top);
    top_->show();
    top_->LoadSoon();
    ShowBottomArea(locations.bottom);
}

std::string GuidePane::Resolve(const std::string& url) const {
    if (!cache_) return url;
    CacheEntry entry;
    std::error_code ec;
    // The error_code form treats a failing check as not found, so the network address is used
    // instead.
    if (cache_->Find(url, entry) && std::filesystem::is_regular_file(entry.localFile, ec))
        return entry.localFile;
    return url;
}

void GuidePane::PlaceMovie(SwfHostWindow* window, const std::string& url) {
    const std::string local = Resolve(url);
    // The cached copy plays as the address's movie, with the address's rights.
    window->SetLocation(url, local == url ? std::string() : local);
    // Each area keeps a single freshness check; resetting it drops any check still pending for the
    // movie that was there before.
    std::unique_ptr<CacheFreshness>& check = window == top_ ? topCheck_ : bottomCheck_;
    check.reset();
    if (local == url || !cache_) return;
    // The QPointer lets the callback see whether the window has since been deleted.
    QPointer<SwfHostWindow> target(window);
    check = std::make_unique<CacheFreshness>(*cache_, url, [target, local, url] {
        // Still showing the old copy: fetch the new one over it.
        if (!target || target->Location() != url || target->CachedCopy() != local) return;
        target->SetLocation(url);
        target->Load();
    });
    check->start();
}

std::string GuidePane::PageAddress(const std::string& url) const {
    if (url.find("://") != std::string::npos) return url;
    if (!url.empty() && url[0] == '/') return "file://" + url;
    return "file://" + programFolder_ + url;
}

void GuidePane::ShowPage(const std::string& url) {
    if (!page_) {
        page_ = pageFactory_(this);
        // The page's history drives pageCanGoBack_, and each change tells listeners that the place
        // changed.
        page_->SetHistoryListener([this](bool canGoBack, bool) {
            pageCanGoBack_ = canGoBack;
            emit PlaceChanged();
        });
        QWidget* view = page_->Widget();
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view](const QPoint& at) { BuildPageMenu()->exec(view->mapToGlobal(at)); });
        page_->SetFrameLinkFilter([this](const QString& address, const QString& target, const QString& base) {
            return RoutePageLink(address, target, base);
        });
        // The new view gets the bottom area's geometry at once.
        LayOut();
    }
    // A new page cannot go back until its history listener says so.
    pageCanGoBack_ = false;
    pageAddress_ = QString::fromStdString(PageAddress(url));
    page_->Navigate(pageAddress_);
    page_->Widget()->show();
    page_->Widget()->raise();
}

void GuidePane::ShowBottomArea(const std::string& url) {
    // Both bottom views are hidden first, and then only the one that matches the extension is
    // shown.
    if (page_) page_->Widget()->hide();
    bottom_->hide();
    const std::string ext = ExtensionOf(url);
    if (ext == "swf") {
        pageAddress_.clear();
        PlaceMovie(bottom_, url);
        bottom_->show();
        bottom_->LoadSoon();
    } else {
        ShowPage(url);
    }
    update();
}

// Each requested dimension is kept only if it is at least the area's own size. For an 800x500 area
// and a request for 1000x600 while bottom_ is 800x500, the pane asks to grow by (200, 100); a
// request for 1000x400 keeps only the width and asks nothing. The stored size is cleared once it
// has been used.
void GuidePane::TakeRequestedBottomSize(int width, int height) {
    // Sizes smaller than the area itself are dropped.
    const QSize area(this->width() - 1, this->height() - kTopHeight);
    bottomWidth_ = width >= area.width() ? width : 0;
    bottomHeight_ = height >= area.height() ? height : 0;
    if (bottomWidth_ > 0 && bottomHeight_ > 0) {
        emit GrowRequested(QSize(bottomWidth_ - bottom_->width(), bottomHeight_ - bottom_->height()));
        bottomWidth_ = bottomHeight_ = 0;
    }
}

void GuidePane::ShowInBottom(const std::string& url) {
    // The current address is pushed unless this move is a step back or reloads the same address;
    // past 50 entries the oldest is dropped.
    if (!goingBack_ && !bottomNow_.empty() && bottomNow_ != url) {
        backStack_.push_back(bottomNow_);
        if (backStack_.size() > kBackSteps) backStack_.erase(backStack_.begin());
    }
    bottomNow_ = url;
    bottom_->UnloadAll();
    bottomBase_ = RelayRequest::DirectoryOf(url);
    guideUrl_ = url;
    // Addresses that are not .swf go to the page view, and the bottom movie stays hidden.
    if (ExtensionOf(url) != "swf") {
        bottom_->hide();
        TakeRequestedBottomSize(bottomWidth_, bottomHeight_);
        ShowPage(url);
        emit PlaceChanged();
        return;
    }
    if (page_) page_->Widget()->hide();
    pageAddress_.clear();
    TakeRequestedBottomSize(bottomWidth_, bottomHeight_);
    PlaceMovie(bottom_, url);
    bottom_->show();
    bottom_->Load();
    emit PlaceChanged();
}

void GuidePane::ShowInTop(const std::string& url) {
    // The top area keeps no back steps: only the bottom area's changes are remembered.
    topNow_ = url;
    top_->UnloadAll();
    topBase_ = RelayRequest::DirectoryOf(url);
    if (ExtensionOf(url) != "swf") {
        top_->hide();
        ShowPage(url);
        emit PlaceChanged();
        return;
    }
    PlaceMovie(top_, url);
    top_->show();
    top_->Load();
    emit PlaceChanged();
}

bool GuidePane::CanGoBack() const { return (ShowsPage() && pageCanGoBack_) || !backStack_.empty(); }

bool GuidePane::GoBack() {
    // The page's own history is used up before the guide's stack.
    if (ShowsPage() && pageCanGoBack_) {
        page_->Back();
        return true;
    }
    if (backStack_.empty()) return false;
    const std::string previous = backStack_.back();
    backStack_.pop_back();
    // Stepping back onto the starting place with nothing older left resets the whole guide, top
    // area included.
    if (backStack_.empty() && previous == startBottom_ && topNow_ == startTop_) {
        ShowStart();
        return true;
    }
    // The size a request asked for belonged to that request.
    bottomWidth_ = bottomHeight_ = 0;
    // goingBack_ stops ShowInBottom from pushing the address being left, which would otherwise
    // come straight back as the next step.
    goingBack_ = true;
    ShowInBottom(previous);
    goingBack_ = false;
    return true;
}

bool GuidePane::IsAtStart() const {
    return backStack_.empty() && bottomNow_ == startBottom_ && topNow_ == startTop_ && !pageCanGoBack_;
}

void GuidePane::ShowStart() {
    // Before Start there is no starting place, so nothing happens.
    if (startBottom_.empty()) return;
    backStack_.clear();
    bottomWidth_ = bottomHeight_ = 0;
    // The top movie is reloaded only when it has changed or is hidden.
    if (topNow_ != startTop_ || top_->isHidden()) ShowInTop(startTop_);
    bottomNow_ = startBottom_;
    bottomBase_ = RelayRequest::DirectoryOf(startBottom_);
    bottom_->UnloadAll();
    ShowBottomArea(startBottom_);
    emit PlaceChanged();
}

std::unique_ptr<QMenu> GuidePane::BuildPageMenu() {
    // The menu is returned to its caller, whose exec blocks until it closes, after which the
    // unique_ptr deletes it.
    auto menu = std::make_unique<QMenu>(this);
    QAction* back = menu->addAction(tr("&Back"), this, [this] { GoBack(); });
    back->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    back->setEnabled(CanGoBack());
    menu->addAction(tr("Guide &Start"), this, [this] { ShowStart(); })->setEnabled(!IsAtStart());
    return menu;
}

void GuidePane::OnRelayed(bool fromTop, swf::RelayTarget target, const QString& text, AddressOrigin origin) {
    const std::string whole = text.toStdString();
    const RelayRequest request = RelayRequest::Parse(whole);
    switch (target) {
    // Video requests resolve the whole relayed text, not a parsed address, and are honoured only
    // from the bottom movie.
    case swf::RelayTarget::Video:
        // The player's own gate decides what the movie's origin may play.
        if (!fromTop)
            emit VideoRequested(QString::fromStdString(RelayRequest::Resolve(bottomBase_, whole)), origin);
        return;
    case swf::RelayTarget::MiniBrowser: {
        const std::string address = RelayRequest::Resolve(bottomBase_, request.Address());
        if (!fromTop && MayShow(address, origin))
            emit BrowserRequested(QString::fromStdString(address), QSize(request.Width(), request.Height()));
        return;
    }
    case swf::RelayTarget::Guide: {
        // Guide requests from either movie are resolved against the bottom area's folder, and the
        // requested size is applied by ShowInBottom.
        const std::string address = RelayRequest::Resolve(bottomBase_, request.Address());
        if (!MayShow(address, origin)) return;
        bottomWidth_ = request.Width();
        bottomHeight_ = request.Height();
        ShowInBottom(address);
        return;
    }
    case swf::RelayTarget::Top: {
        // A top request is resolved against the folder of whichever movie made it.
        const std::string address = RelayRequest::Resolve(fromTop ? topBase_ : bottomBase_, whole);
        if (MayShow(address, origin)) ShowInTop(address);
        return;
    }
    }
}

bool GuidePane::RoutePageLink(const QString& address, const QString& target, const QString& base) {
    // Player routes are offered only when something is connected to VideoRequested.
    const bool havePlayer = isSignalConnected(QMetaMethod::fromSignal(&GuidePane::VideoRequested));
    const GuideLinkRouter::Route route =
        router_.RouteLink(address.toStdString(), target.toStdString(), havePlayer);
    // The returned flag tells the page view whether to cancel its own navigation.
    if (route.action == GuideLinkRouter::Action::None) return route.cancel;
    // The page shown decides the rights of what its frames ask; a frame
    // from a server inside a local page has only a server's.
    const QString page = page_ ? page_->Address() : pageAddress_;
    AddressOrigin origin = OriginOfPage(page);
    if (!base.isEmpty() && OriginOfPage(base) == AddressOrigin::NetworkDocument)
        origin = AddressOrigin::NetworkDocument;
    // A quoted address is relative to the document that wrote it.
    const QUrl from(base.isEmpty() ? page : base);
    const QUrl written(QString::fromStdString(route.address));
    const std::string resolved = route.address.empty() || !written.isRelative()
                                     ? route.address
                                     : from.resolved(written).toString().toStdString();
    switch (route.action) {
    case GuideLinkRouter::Action::Player:
        emit VideoRequested(QString::fromStdString(resolved), origin);
        break;
    case GuideLinkRouter::Action::BrowserPane:
        if (MayShow(resolved, origin))
            emit BrowserRequested(QString::fromStdString(resolved), QSize(route.width, route.height));
        break;
    // An empty address and size ask only that the browser pane be shown.
    case GuideLinkRouter::Action::ShowBrowserPane: emit BrowserRequested(QString(), QSize()); break;
    case GuideLinkRouter::Action::None: break;
    }
    return route.cancel;
}

void GuidePane::OnCommand(const QString& command, const QString&) {
    // "library" is matched in any letter case, but "layout" only in lower case.
    if (command.compare(QLatin1String("library"), Qt::CaseInsensitive) == 0) emit LibraryRequested();
    else if (command == QLatin1String("layout"))
        LayOut();
}

void GuidePane::LayOut() {
    const int w = width(), h = height();
    top_->setGeometry(0, 0, w, kTopHeight);
    // The bottom area's height never goes below 0 when the pane is shorter than the top area.
    const QRect below(0, kTopHeight, w, std::max(0, h - kTopHeight));
    bottom_->setGeometry(below);
    if (page_) page_->Widget()->setGeometry(below);
}

void GuidePane::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOut();
}

void GuidePane::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Both movie clocks stop while the pane is hidden.
    hiddenOnce_ = true;
    top_->PauseClock();
    bottom_->PauseClock();
}

void GuidePane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Clocks are resumed only after a hide, so the first show does not resume clocks that were
    // never paused.
    if (!hiddenOnce_) return;
    top_->ResumeClock();
    bottom_->ResumeClock();
}

}  // namespace myravia

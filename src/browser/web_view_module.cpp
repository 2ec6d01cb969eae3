// The web engine's page view, built as a module the player loads on first use.
#include "browser/page_view.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPrintDialog>
#include <QRandomGenerator>
#include <QPrinter>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <memory>

#include <unistd.h>

namespace {

// Runs in every frame of a guide page, in a world of its own that the page's
// scripts cannot reach: it tells the host which frame a clicked link targets
// (the engine does not), and what a named frame was sent to by script. Its
// reports carry a secret mark, so a page cannot write one of its own.
constexpr const char* kFrameScript = R"JS(
(function () {
  var mark = "%1";
  function report(address, target) {
    console.log(mark + JSON.stringify({a: String(address), t: String(target), b: String(document.baseURI)}));
  }
  function frameOf(target) {
    if (!target || target === "_self") return window.name;
    if (target === "_top" || target === "_parent" || target === "_blank") return "";
    return target;
  }
  function quoted(text, key) {
    var at = text.indexOf(key);
    if (at < 0) return false;
    var open = text.indexOf("'", at + key.length);
    return open >= 0 && text.indexOf("'", open + 1) > open;
  }
  function routed(href, target) {
    if (target === "navigator" || target === "main")
      return quoted(href, "top.video.location.href") || quoted(href, "top.minibrowser.location.href");
    if (target === "minibrowser" || target === "video") return href.indexOf("mvblank.htm") < 0;
    return false;
  }
  document.addEventListener("click", function (event) {
    if (event.button !== 0) return;
    var node = event.target;
    while (node && node.localName !== "a" && node.localName !== "area") node = node.parentNode;
    if (!node || !node.hasAttribute("href")) return;
    var raw = node.getAttribute("href");
    var href = /^\s*javascript:/i.test(raw) ? raw : node.href;
    var base = document.querySelector("base[target]");
    var target = frameOf(node.getAttribute("target") || (base ? base.getAttribute("target") : ""));
    if (!routed(href, target)) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    report(href, target);
  }, true);
  var own = window.name;
  if (window !== window.top && (own === "video" || own === "minibrowser") &&
      location.protocol !== "about:" && location.href.indexOf("mvblank.htm") < 0) {
    report(location.href, own);
    window.stop();
  }
})();
)JS";

// Every navigation, link or typed, is offered to the owner's filters first.
class FilteredPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    myravia::PageView::LinkFilter filter;
    myravia::PageView::FrameLinkFilter frameFilter;

    // Puts the frame script into every frame of this page's documents.
    void RouteFrames() {
        if (!mark_.isEmpty()) return;
        const quint64 a = QRandomGenerator::system()->generate64();
        const quint64 b = QRandomGenerator::system()->generate64();
        mark_ = QStringLiteral("myravia-route:%1%2:")
                    .arg(a, 16, 16, QLatin1Char('0'))
                    .arg(b, 16, 16, QLatin1Char('0'));
        QWebEngineScript script;
        script.setName(QStringLiteral("myravia-frames"));
        script.setInjectionPoint(QWebEngineScript::DocumentCreation);
        script.setWorldId(QWebEngineScript::ApplicationWorld);
        script.setRunsOnSubFrames(true);
        script.setSourceCode(QString::fromUtf8(kFrameScript).arg(mark_));
        scripts().insert(script);
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (filter && filter(url.toString())) return false;
        if (frameFilter && frameFilter(url.toString(), QString(), QString())) return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    // A link meant for a new window opens here.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override {
        if (mark_.isEmpty() || !message.startsWith(mark_))
            return QWebEnginePage::javaScriptConsoleMessage(level, message, line, source);
        const QJsonObject o = QJsonDocument::fromJson(message.mid(mark_.size()).toUtf8()).object();
        if (frameFilter)
            frameFilter(o.value(QLatin1String("a")).toString(), o.value(QLatin1String("t")).toString(),
                        o.value(QLatin1String("b")).toString());
    }

private:
    QString mark_;
};

class EnginePageView final : public myravia::PageView {
public:
    explicit EnginePageView(QWidget* parent) : view_(new QWebEngineView(parent)) {
        page_ = new FilteredPage(view_);
        view_->setPage(page_);
        // Pages get no menu of ours and no program object.
        view_->setContextMenuPolicy(Qt::NoContextMenu);
        QObject::connect(view_, &QWebEngineView::urlChanged, view_, [this] { tellHistory(); });
        QObject::connect(view_, &QWebEngineView::loadFinished, view_, [this](bool) {
            tellHistory();
            if (load_) load_(view_->url().toString());
        });
    }
    QWidget* Widget() override { return view_; }
    void Navigate(const QString& address) override { view_->setUrl(QUrl::fromUserInput(address)); }
    QString Address() const override { return view_->url().toString(); }
    void Back() override { view_->back(); }
    void Forward() override { view_->forward(); }
    void Stop() override { view_->stop(); }
    void Refresh() override { view_->reload(); }
    void Print() override {
        if (view_->url().isEmpty()) return;
        auto printer = std::make_shared<QPrinter>();
        QPrintDialog dialog(printer.get(), view_);
        if (dialog.exec() != QDialog::Accepted) return;
        // The printer must outlive the asynchronous print.
        QObject::connect(
            view_, &QWebEngineView::printFinished, view_, [printer](bool) {}, Qt::SingleShotConnection);
        view_->print(printer.get());
    }
    void SetLinkFilter(LinkFilter filter) override { page_->filter = std::move(filter); }
    void SetHistoryListener(HistoryListener listener) override {
        history_ = std::move(listener);
        tellHistory();
    }
    void SetLoadListener(LoadListener listener) override { load_ = std::move(listener); }
    void SetFrameLinkFilter(FrameLinkFilter filter) override {
        page_->frameFilter = std::move(filter);
        page_->RouteFrames();
    }

private:
    void tellHistory() {
        if (history_) history_(view_->history()->canGoBack(), view_->history()->canGoForward());
    }

    QWebEngineView* view_;
    FilteredPage* page_;
    HistoryListener history_;
    LoadListener load_;
};

}  // namespace

extern "C" Q_DECL_EXPORT myravia::PageView* myravia_create_page_view(QWidget* parent) {
    // The engine's sandbox refuses to start for the super-user.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return new EnginePageView(parent);
}

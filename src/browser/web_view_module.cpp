// The web engine's page view, built as a module the player loads on first use.
#include "browser/page_view.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <memory>

#include <unistd.h>

namespace {

// Every navigation, link or typed, is offered to the owner's filter first.
class FilteredPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;
    myravia::PageView::LinkFilter filter;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        if (filter && filter(url.toString())) return false;
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }
    // A link meant for a new window opens here.
    QWebEnginePage* createWindow(WebWindowType) override { return this; }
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

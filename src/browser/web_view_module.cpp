// The web engine's page view, built as a module the player loads on first use.
#include "browser/page_view.h"

#include <QWebEngineView>

#include <unistd.h>

namespace {

class EnginePageView final : public myravia::PageView {
public:
    explicit EnginePageView(QWidget* parent) : view_(new QWebEngineView(parent)) {
        // Pages get no menu of ours and no program object.
        view_->setContextMenuPolicy(Qt::NoContextMenu);
    }
    QWidget* widget() override { return view_; }
    void Navigate(const QString& address) override { view_->setUrl(QUrl(address)); }
    QString address() const override { return view_->url().toString(); }

private:
    QWebEngineView* view_;
};

}  // namespace

extern "C" Q_DECL_EXPORT myravia::PageView* myravia_create_page_view(QWidget* parent) {
    // The engine's sandbox refuses to start for the super-user.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return new EnginePageView(parent);
}

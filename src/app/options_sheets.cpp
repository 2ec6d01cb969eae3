/*
 * Opens the options and diagnostics sheets modally over the main frame. SetServices supplies the
 * association service, cache and version, which are read each time a sheet opens; until then they
 * are null and the version is the default. The hooks see each sheet before it runs. MakeAboutView
 * builds the About page's web view, and a test factory takes precedence over the web engine.
 */
#include "options_sheets.h"

#include <QDesktopServices>
#include <QUrl>

#include "base/app_paths.h"
#include "browser/page_view.h"
#include "browser/web_view_loader.h"
#include "options/diagnostics_sheet.h"
#include "options/options_services.h"
#include "options/options_sheet.h"
#include "ui/main_frame.h"
#include "ui/ui_ids.h"

namespace myravia {

OptionsSheets::OptionsSheets(MainFrame& frame, const SettingsStore* settings)
    : frame_(frame), settings_(settings) {}

void OptionsSheets::SetServices(AssociationService* associations, DownloadCache* cache,
                                std::string ownVersion) {
    associations_ = associations;
    cache_ = cache;
    ownVersion_ = std::move(ownVersion);
}

void OptionsSheets::OpenOptions(OptionsPage page) {
    // Without settings neither sheet opens.
    if (!settings_) return;
    OptionsServices services;
    services.settings = settings_;
    services.associations = associations_;
    services.cache = cache_;
    services.cacheFolder = AppPaths::cacheDir();
    services.ownVersion = ownVersion_;
    // These callbacks capture this; the sheet runs modally within this call, so they are used
    // while the object exists.
    services.reapplyAlwaysOnTop = [this] { frame_.ReapplyAlwaysOnTop(); };
    services.closeMainWindow = [this] { frame_.RunCommand(FrameCommand::Close); };
    services.webEngineVersion = [] { return WebViewLoader::EngineVersion(); };
    services.makeWebView = [this](QWidget* parent, const QString& address) {
        return MakeAboutView(parent, address);
    };
    // Built on the stack and run with exec, so this call returns only when the sheet closes.
    OptionsSheet sheet(services, page, &frame_);
    if (optionsHook_) optionsHook_(sheet);
    sheet.exec();
}

QWidget* OptionsSheets::MakeAboutView(QWidget* parent, const QString& address) const {
    std::unique_ptr<PageView> view =
        aboutViewFactory_ ? aboutViewFactory_(parent) : WebViewLoader::Create(parent);
    // A null view from either source gives the sheet no web view.
    if (!view) return nullptr;
    // The about page stays local; a web link goes to the desktop's browser.
    view->SetLinkFilter([](const QString& target) {
        const QUrl url(target);
        if (url.isLocalFile() || url.scheme() == QLatin1String("about") ||
            url.scheme() == QLatin1String("data"))
            return false;
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            QDesktopServices::openUrl(url);
        return true;
    });
    view->Navigate(address);
    QWidget* widget = view->Widget();
    // After release, the PageView is deleted when its widget is destroyed, so its lifetime follows
    // the widget's Qt parent.
    PageView* owned = view.release();
    QObject::connect(widget, &QObject::destroyed, [owned] { delete owned; });
    return widget;
}

void OptionsSheets::OpenDiagnostics() {
    if (!settings_) return;
    // Diagnostics gets only the settings, version and engine version: no associations, cache or
    // callbacks into the frame.
    OptionsServices services;
    services.settings = settings_;
    services.ownVersion = ownVersion_;
    services.webEngineVersion = [] { return WebViewLoader::EngineVersion(); };
    DiagnosticsSheet sheet(services, &frame_);
    if (diagnosticsHook_) diagnosticsHook_(sheet);
    sheet.exec();
}

}  // namespace myravia

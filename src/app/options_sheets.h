#pragma once

#include "options/options_link.h"

#include <functional>
#include <memory>
#include <string>

class QString;
class QWidget;

namespace myravia {

class AssociationService;
class DiagnosticsSheet;
class DownloadCache;
class MainFrame;
class OptionsSheet;
class PageView;
class SettingsStore;

// Opens the options and diagnostics sheets over the main window with what
// they work on besides the settings: the association store, the running
// player's cache and the program's own version.
class OptionsSheets final : public OptionsLink {
public:
    OptionsSheets(MainFrame& frame, const SettingsStore* settings);

    void OpenOptions(OptionsPage page) override;
    void OpenDiagnostics() override;

    void SetServices(AssociationService* associations, DownloadCache* cache, std::string ownVersion);
    // Called with the options sheet once it is built, before it runs (tests look at it).
    void SetOptionsSheetHook(std::function<void(OptionsSheet&)> hook) { optionsHook_ = std::move(hook); }
    // Called with the diagnostics sheet once it is built, before it runs (tests look at it).
    void SetDiagnosticsSheetHook(std::function<void(DiagnosticsSheet&)> hook) {
        diagnosticsHook_ = std::move(hook);
    }
    // Makes the About page's web view (the web engine's unless a test replaces it).
    void SetAboutViewFactory(std::function<std::unique_ptr<PageView>(QWidget*)> factory) {
        aboutViewFactory_ = std::move(factory);
    }

private:
    QWidget* MakeAboutView(QWidget* parent, const QString& address) const;

    MainFrame& frame_;
    const SettingsStore* settings_;
    AssociationService* associations_ = nullptr;
    DownloadCache* cache_ = nullptr;
    std::string ownVersion_ = "1.00";
    std::function<void(OptionsSheet&)> optionsHook_;
    std::function<void(DiagnosticsSheet&)> diagnosticsHook_;
    std::function<std::unique_ptr<PageView>(QWidget*)> aboutViewFactory_;
};

}  // namespace myravia

// The browser window and the maker's pages, in it or in the desktop's browser.
#include "main_frame.h"

#include <QDesktopServices>
#include <QUrl>

#include "base/app_paths.h"
#include "base/settings_store.h"
#include "browser/browser_pane.h"
#include "browser/maker_page.h"
#include "guide/guide_locations.h"
#include "guide/guide_pane.h"
#include "skin/skin_button.h"
#include "skin/skin_catalogue.h"

namespace myravia {

// Returns false for commands it does not know, so RunCommand passes them on to the tool handler.
bool MainFrame::RunBrowserCommand(FrameCommand command) {
    switch (command) {
    case FrameCommand::Browser:
        // The browser button is released whichever way the browser toggles.
        if (browser_->isVisible()) {
            browser_->hide();
            SetToggle("ToggleBrowser", true);
        } else {
            browser_->showAsLastLeft();
            SetToggle("ToggleBrowser", false);
        }
        if (SkinButton* b = Button("ToggleBrowser")) b->Release();
        return true;
    case FrameCommand::ToggleBrowser:
        // Always shows the browser; the search toggle is enabled only when a guide server is set.
        SetToggle("ToggleBrowser", false);
        SetToggle("ToggleSearch", !GuideServer().empty());
        browser_->showAsLastLeft();
        return true;
    case FrameCommand::Help:
        if (SkinButton* b = Button("Help")) b->Release();
        // "/support/" is resolved by MakerPageAddress and opened at 700x350.
        ShowBrowserWith("/support/", QSize(700, 350));
        return true;
    case FrameCommand::Logo:
        if (SkinButton* b = Button("Logo")) b->Release();
        // A skin without a link of its own shows the home page.
        ShowBrowserWith(ReadString("Logo", "Link", "/"));
        return true;
    case FrameCommand::ToggleSearch: {
        if (SkinButton* b = Button("ToggleSearch")) b->Release();
        const std::string server = GuideServer();
        // With no server the command is still reported as handled, so it reaches no other handler.
        if (server.empty()) return true;
        ShowPane(FrameCommand::Guide);
        const SkinRect place =
            ReadRect(std::string(SkinCatalogue::navigator().section), SkinCatalogue::navigator().place);
        // The bottom height is the navigator height plus 25; for example, a navigator 400 high
        // gives a bottom area of 485x425.
        guide_->RequestBottomSize(485, place.height() + 25);
        guide_->ShowInBottom(server + "/mv/search_top.html");
        guide_->ShowInTop(server + "/v2/search_top.swf");
        return true;
    }
    case FrameCommand::CheckNewSkins:
    case FrameCommand::TellFriend:
        // The maker's pages open in the desktop's browser; the server is http(s) only.
        if (const std::string server = GuideServer(); !server.empty())
            QDesktopServices::openUrl(QUrl(QString::fromStdString(
                server + (command == FrameCommand::CheckNewSkins ? "/skins.html" : "/tellfriend.htm"))));
        return true;
    default: return false;
    }
}

void MainFrame::OnMissingPlayer(const std::string& pageAddress) { ShowBrowserWith(pageAddress); }

// An empty size is passed on unchanged to showWith.
void MainFrame::ShowBrowserWith(const std::string& address, const QSize& size) {
    SetToggle("ToggleBrowser", true);
    browser_->showWith(QString::fromStdString(MakerPageAddress(address)), size);
}

// Local pages are looked up by name through AppPaths::findAsset.
std::string MainFrame::MakerPageAddress(const std::string& page) const {
    return MakerPage::Resolve(page, GuideServer(),
                              [](const std::string& name) { return AppPaths::findAsset(name); });
}

// Returns empty without a settings store, which disables every server-based command.
std::string MainFrame::GuideServer() const {
    return settings_ ? GuideLocations::ServerOf(settings_->readString("Options", "GuideServer", ""))
                     : std::string();
}

}  // namespace myravia

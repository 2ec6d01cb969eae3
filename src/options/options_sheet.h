#pragma once

#include "options/options_page.h"
#include "options/options_services.h"

#include <QDialog>

#include <array>

class QDialogButtonBox;
class QPushButton;
class QTabWidget;

namespace myravia {

class AboutPage;
class AssociationsPage;
class GeneralPage;
class HotKeysPage;
class ServicesPage;
class SheetPage;
class ToolsUpgradePage;

// The options sheet ("Options"): six pages under one OK, Cancel and Apply.
// OK and Apply write every page that has been shown.
class OptionsSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPages = 6;

    OptionsSheet(const OptionsServices& services, OptionsPage start, QWidget* parent = nullptr);

    OptionsPage currentPage() const;
    void showPage(OptionsPage page);
    // Applies every page shown so far; false when one refused (it is shown).
    bool applyShownPages();

    GeneralPage* general() const { return general_; }
    AssociationsPage* associations() const { return associations_; }
    ToolsUpgradePage* toolsUpgrade() const { return tools_; }
    HotKeysPage* hotKeys() const { return hotKeys_; }
    ServicesPage* services() const { return servicesPage_; }
    AboutPage* about() const { return about_; }
    QPushButton* okButton() const;
    QPushButton* applyButton() const;
    QTabWidget* tabs() const { return tabs_; }

    void accept() override;

private:
    void activate(int index);

    OptionsServices services_;
    QTabWidget* tabs_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    GeneralPage* general_ = nullptr;
    AssociationsPage* associations_ = nullptr;
    ToolsUpgradePage* tools_ = nullptr;
    HotKeysPage* hotKeys_ = nullptr;
    ServicesPage* servicesPage_ = nullptr;
    AboutPage* about_ = nullptr;
    std::array<SheetPage*, kPages> pages_{};
    std::array<bool, kPages> shown_{};
};

}  // namespace myravia

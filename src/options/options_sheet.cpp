/*
 * Builds the tabbed options dialog from six pages and tracks which of them have been shown. Each
 * page's changed signal enables Apply; Apply and OK call apply on shown pages only, in tab order,
 * stopping at the first page that refuses and switching to its tab. Pages never opened are neither
 * activated nor applied.
 */
#include "options/options_sheet.h"

#include "options/about_page.h"
#include "options/associations_page.h"
#include "options/general_page.h"
#include "options/hot_keys_page.h"
#include "options/services_page.h"
#include "options/tools_upgrade_page.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace myravia {

OptionsSheet::OptionsSheet(const OptionsServices& services, OptionsPage start, QWidget* parent)
    : QDialog(parent), services_(services) {
    setWindowTitle(QStringLiteral("Options"));
    // The pages keep a reference to the sheet's own copy of the services.
    general_ = new GeneralPage(services_, this);
    associations_ = new AssociationsPage(services_, this);
    tools_ = new ToolsUpgradePage(services_, this);
    hotKeys_ = new HotKeysPage(this);
    servicesPage_ = new ServicesPage(services_, this);
    about_ = new AboutPage(services_, this);
    // pages_ order must match the OptionsPage values, since tab indexes and the enum are cast into
    // each other.
    pages_ = {general_, associations_, tools_, hotKeys_, servicesPage_, about_};

    tabs_ = new QTabWidget(this);
    const char* const titles[kPages] = {"General",  "Associations", "Tools Upgrade",
                                        "Hot Keys", "Services",     "About"};
    for (int i = 0; i < kPages; ++i)
        tabs_->addTab(pages_[static_cast<std::size_t>(i)], QString::fromLatin1(titles[i]));

    buttons_ =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    // Apply starts disabled and is enabled by any page's changed signal.
    applyButton()->setEnabled(false);
    connect(buttons_, &QDialogButtonBox::accepted, this, &OptionsSheet::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &OptionsSheet::reject);
    connect(applyButton(), &QPushButton::clicked, this, [this] {
        // Apply stays enabled when a page refuses, so the user can retry after correcting it.
        if (applyShownPages()) applyButton()->setEnabled(false);
    });
    for (SheetPage* page : pages_)
        connect(page, &SheetPage::changed, this, [this] { applyButton()->setEnabled(true); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons_);

    // Room for the About page's web view.
    resize(sizeHint().expandedTo(QSize(560, 440)));
    // The start page is activated directly because the currentChanged connection is made only
    // afterwards; setting the index before connecting means the start page is activated exactly
    // once.
    tabs_->setCurrentIndex(static_cast<int>(start));
    activate(static_cast<int>(start));
    connect(tabs_, &QTabWidget::currentChanged, this, &OptionsSheet::activate);
}

QPushButton* OptionsSheet::okButton() const { return buttons_->button(QDialogButtonBox::Ok); }
QPushButton* OptionsSheet::applyButton() const { return buttons_->button(QDialogButtonBox::Apply); }

OptionsPage OptionsSheet::currentPage() const { return static_cast<OptionsPage>(tabs_->currentIndex()); }

void OptionsSheet::showPage(OptionsPage page) { tabs_->setCurrentIndex(static_cast<int>(page)); }

void OptionsSheet::activate(int index) {
    // Ignores -1, which QTabWidget reports when it has no current tab.
    if (index < 0 || index >= kPages) return;
    // Marked on every visit; the page's activate runs again each time its tab is shown.
    shown_[static_cast<std::size_t>(index)] = true;
    pages_[static_cast<std::size_t>(index)]->activate();
}

bool OptionsSheet::applyShownPages() {
    for (int i = 0; i < kPages; ++i) {
        if (!shown_[static_cast<std::size_t>(i)]) continue;
        if (!pages_[static_cast<std::size_t>(i)]->apply()) {
            tabs_->setCurrentIndex(i);
            return false;
        }
    }
    return true;
}

void OptionsSheet::accept() {
    // A refused apply keeps the dialog open on the failing tab.
    if (!applyShownPages()) return;
    QDialog::accept();
}

}  // namespace myravia

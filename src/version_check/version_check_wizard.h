#pragma once

#include <QWizard>

#include <functional>

#include "version_check/version_check_page.h"

namespace myravia {

class VersionCheckOpeningPage;
class VersionCheckClosingPage;

// The version-check wizard: the opening page, then either the check or the
// closing page.
class VersionCheckWizard : public QWizard {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Version Check";
    static constexpr const char* kPageTitle = "Myravia Version Checker";
    static constexpr const char* kLeaveQuestion =
        "Are you sure you want to finish without performing the recommended upgrades?";

    enum class Page { Opening = 0, Checking = 1, Closing = 2 };

    explicit VersionCheckWizard(VersionCheckPage::Services services, QWidget* parent = nullptr);

    // Asks a yes/no question ("Myravia Warning"); a message box unless a test replaces it.
    void setAsk(std::function<bool(const QString&)> ask) { ask_ = std::move(ask); }

    VersionCheckOpeningPage* openingPage() const { return opening_; }
    VersionCheckPage* checkingPage() const { return checking_; }
    VersionCheckClosingPage* closingPage() const { return closing_; }

    bool validateCurrentPage() override;
    void reject() override;

private:
    // True when the user may leave the checking page now.
    bool mayLeave();
    void updateButtons();

    VersionCheckOpeningPage* opening_;
    VersionCheckPage* checking_;
    VersionCheckClosingPage* closing_;
    std::function<bool(const QString&)> ask_;
};

}  // namespace myravia

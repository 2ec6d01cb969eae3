/*
 * Declares the Tools Upgrade page, its display constants and the accessors to each row's widgets
 * and stored upgrade address. Each Row ties one player kind to its mark, version and Upgrade
 * widgets, and to the version and address state that probeAll() and checkForUpgrades() share.
 */
#pragma once

#include "options/options_services.h"
#include "options/sheet_page.h"
#include "upgrade/installed_player_probe.h"

#include <array>

class QLabel;
class QPushButton;
class QTimer;

namespace myravia {

// The Tools Upgrade page: what this machine has for each kind of external
// player, and whether the maker's server knows a newer one.
class ToolsUpgradePage : public SheetPage {
    Q_OBJECT
public:
    static constexpr int kRows = 4;
    // Milliseconds between activate() and the probe.
    static constexpr int kProbeDelayMs = 10;
    static constexpr const char* kCheckMark = "\u2714";
    static constexpr const char* kCross = "\u2718";
    static constexpr const char* kNoServer = "Cannot connect to server";

    explicit ToolsUpgradePage(const OptionsServices& services, QWidget* parent = nullptr);

    void activate() override;
    // The probe the activation timer runs.
    void probeAll();
    // "Check for upgrades".
    void checkForUpgrades();

    // row must lie in 0 to kRows - 1, because std::array's operator[] does no bounds check.
    QLabel* markLabel(int row) const { return rows_[static_cast<std::size_t>(row)].mark; }
    QLabel* versionLabel(int row) const { return rows_[static_cast<std::size_t>(row)].version; }
    QPushButton* upgradeButton(int row) const { return rows_[static_cast<std::size_t>(row)].upgrade; }
    QPushButton* checkButton() const { return check_; }
    QWidget* netscapeRow() const { return netscape_; }
    QTimer* probeTimer() const { return timer_; }
    QString addressOf(int row) const { return rows_[static_cast<std::size_t>(row)].address; }

private:
    struct Row {
        InstalledPlayerProbe::Player player;
        QLabel* mark = nullptr;
        QLabel* version = nullptr;
        QPushButton* upgrade = nullptr;
        // Holds kUnknown until probeAll() has read a version for this row.
        std::string installed = InstalledPlayerProbe::kUnknown;
        QString shown;
        // Empty unless the last check gave an http or https address.
        QString address;
    };

    void showMark(Row& row, bool upToDate);
    InstalledPlayerProbe makeProbe() const;

    const OptionsServices& services_;
    std::array<Row, kRows> rows_;
    QWidget* netscape_ = nullptr;
    QLabel* netscapeMark_ = nullptr;
    QPushButton* check_ = nullptr;
    QTimer* timer_ = nullptr;
};

}  // namespace myravia

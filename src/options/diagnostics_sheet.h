#pragma once

#include "options/options_services.h"
#include "upgrade/installed_player_probe.h"

#include <QDialog>

#include <array>

class QLabel;
class QPushButton;

namespace myravia {

// "Player Diagnostics": the program's own name, maker, version and copyright,
// "Check for &Upgrade ...", and what this machine has for each kind of
// external player. Modal, closed with OK alone.
class DiagnosticsSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kTitle = "Player Diagnostics";
    static constexpr const char* kLatest = "Latest version installed.";
    static constexpr const char* kNoServer = "Cannot connect to server";
    static constexpr const char* kProductCode = "Quorvix";
    static constexpr int kPlayers = 4;

    explicit DiagnosticsSheet(const OptionsServices& services, QWidget* parent = nullptr);

    // "Check for &Upgrade ...".
    void checkForUpgrade();
    // Fills the players' rows (run once the sheet is on screen).
    void probePlayers();

    // The values of "Name:", "Company:", "Version:" and "Copyright:", in that order.
    QLabel* factLabel(int index) const { return facts_[static_cast<std::size_t>(index)]; }
    QLabel* playerLabel(int index) const { return players_[static_cast<std::size_t>(index)]; }
    QPushButton* upgradeButton() const { return upgrade_; }
    QPushButton* okButton() const { return ok_; }

private:
    void inform(const QString& text, bool warning);

    const OptionsServices& services_;
    std::array<QLabel*, 4> facts_{};
    std::array<QLabel*, kPlayers> players_{};
    QPushButton* upgrade_ = nullptr;
    QPushButton* ok_ = nullptr;
};

}  // namespace myravia

#pragma once

#include <QString>
#include <QWizardPage>

#include <array>
#include <functional>
#include <string>

#include "version_check/version_check_rules.h"

class QLabel;
class QPushButton;
class QTimer;

namespace myravia {

// The checking page: probes each player, asks the upgrade server about it and
// offers the download pages of those that need one.
class VersionCheckPage : public QWizardPage {
    Q_OBJECT
public:
    static constexpr int kRows = 4;
    static constexpr int kStartDelayMs = 1000;
    static constexpr const char* kCheckMark = "\u2714";
    static constexpr const char* kCross = "\u2718";

    struct Services {
        std::function<InstalledPlayerProbe::Row(InstalledPlayerProbe::Player)> probe;
        // Mode-0 query; unset when no upgrade server is set.
        std::function<UpgradeDecision::Result(const std::string& installed, const std::string& code)> query;
        std::function<void(const QString& address)> openAddress;
    };

    explicit VersionCheckPage(Services services, QWidget* parent = nullptr);

    void initializePage() override;
    bool isComplete() const override { return done_; }
    int nextId() const override { return -1; }

    // The check the start timer runs.
    void runCheck();

    bool checking() const { return checking_; }
    bool upgradesPending() const { return upgradesPending_; }
    QLabel* statusLabel() const { return status_; }
    // "Please wait while we attempt to verify ...", shown while the check runs.
    QLabel* waitLabel() const { return wait_; }
    QLabel* versionLabel(int row) const { return rows_[static_cast<std::size_t>(row)].version; }
    QLabel* markLabel(int row) const { return rows_[static_cast<std::size_t>(row)].mark; }
    QPushButton* upgradeButton(int row) const { return rows_[static_cast<std::size_t>(row)].upgrade; }
    QTimer* startTimer() const { return timer_; }

signals:
    void checkingChanged(bool checking);

private:
    struct Row {
        InstalledPlayerProbe::Player player;
        QLabel* version = nullptr;
        QLabel* mark = nullptr;
        QPushButton* upgrade = nullptr;
        QString address;
    };
    void setStatus(const std::string& text);
    void showRow(Row& row, const VersionCheckRules::Row& decided);

    Services services_;
    std::array<Row, kRows> rows_;
    QLabel* status_;
    QLabel* wait_ = nullptr;
    QTimer* timer_;
    bool done_ = false;
    bool checking_ = false;
    bool upgradesPending_ = false;
};

}  // namespace myravia

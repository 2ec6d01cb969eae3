#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QPushButton;

namespace myravia {

class SettingsStore;

// The "Open" dialog: an address typed or picked from the history, or a file
// chosen with "&Browse ...".
class OpenLocationDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 183;
    static constexpr int kComboId = 1022;

    OpenLocationDialog(const SettingsStore& settings, QWidget* parent = nullptr);

    std::string Address() const;
    QComboBox* Combo() const { return combo_; }
    // The file dialog's filter, in the order shown.
    static QString BrowseFilter();

public slots:
    void Browse();
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SaveHistory();

    const SettingsStore& settings_;
    QComboBox* combo_;
    QPushButton* browse_;
    std::string lastSaved_;  // one save per text, whichever of focus loss and OK comes first
};

}  // namespace myravia

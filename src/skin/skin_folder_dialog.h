#pragma once

#include <QFileDialog>

#include <string>

class QLineEdit;
class QPushButton;

namespace myravia {

// The folder browser of "&Change Skin...": folders only, and Choose is
// enabled only while the folder it would confirm holds a skin description
// file: the one selected or typed (the name line holds either), else the one shown.
class SkinFolderDialog : public QFileDialog {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Browse for Myravia Player Skins";

    // Opens on startFolder with the folder preselected named (empty: none).
    SkinFolderDialog(QWidget* owner, const QString& startFolder, const QString& preselected = {});

    // Shows the dialog; the chosen folder, or empty when cancelled. It opens
    // on the skins folder holding the skin in use, else on skinsFolder.
    static std::string choose(QWidget* owner, const std::string& currentSkin, const std::string& skinsFolder);
    // True when a folder may be confirmed as a skin folder.
    static bool canConfirm(const QString& folder);

    // The folder Choose would confirm now.
    QString selectedFolder() const;
    QPushButton* okButton() const;
    // The line a path is typed into.
    QLineEdit* nameEdit() const { return nameEdit_; }

public slots:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateOk();
    // The typed text as a path: "~" is the home folder, a relative path lies
    // in the folder shown.
    QString typedPath() const;

    QLineEdit* nameEdit_ = nullptr;
    bool settingOk_ = false;
};

}  // namespace myravia

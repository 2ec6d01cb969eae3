#pragma once

#include <QFileDialog>

#include <string>

class QPushButton;

namespace myravia {

// The folder browser of "&Change Skin...": folders only, and OK is enabled only
// while the selected folder holds a skin description file.
class SkinFolderDialog : public QFileDialog {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Browse for Myravia Player Skins";

    SkinFolderDialog(QWidget* owner, const QString& startFolder);

    // Shows the dialog; the chosen folder, or empty when cancelled.
    static std::string choose(QWidget* owner, const std::string& startFolder);
    // True when a folder may be confirmed as a skin folder.
    static bool canConfirm(const QString& folder);

    // The folder OK would confirm now.
    QString selectedFolder() const;
    QPushButton* okButton() const;

public slots:
    void accept() override;

private:
    void updateOk();

    QString current_;
};

}  // namespace myravia

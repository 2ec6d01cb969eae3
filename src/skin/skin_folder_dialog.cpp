#include "skin/skin_folder_dialog.h"

#include "skin/skin_reader.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>

namespace myravia {

SkinFolderDialog::SkinFolderDialog(QWidget* owner, const QString& startFolder)
    : QFileDialog(owner, QString::fromLatin1(kTitle), startFolder) {
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    connect(this, &QFileDialog::currentChanged, this, [this](const QString& path) {
        current_ = path;
        updateOk();
    });
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString&) {
        current_.clear();
        updateOk();
    });
    updateOk();
}

QPushButton* SkinFolderDialog::okButton() const {
    auto* box = findChild<QDialogButtonBox*>();
    return box ? box->button(QDialogButtonBox::Open) ? box->button(QDialogButtonBox::Open)
                                                     : box->button(QDialogButtonBox::Ok)
               : nullptr;
}

QString SkinFolderDialog::selectedFolder() const {
    if (!current_.isEmpty() && QFileInfo(current_).isDir()) return current_;
    return directory().absolutePath();
}

bool SkinFolderDialog::canConfirm(const QString& folder) {
    return !folder.isEmpty() && SkinReader::HoldsSkinDescription(folder.toStdString());
}

void SkinFolderDialog::updateOk() {
    if (QPushButton* ok = okButton()) ok->setEnabled(canConfirm(selectedFolder()));
}

void SkinFolderDialog::accept() {
    // The dialog's own checks may re-enable OK; the skin test has the last word.
    if (!canConfirm(selectedFolder())) {
        updateOk();
        return;
    }
    QDialog::accept();
}

std::string SkinFolderDialog::choose(QWidget* owner, const std::string& startFolder) {
    SkinFolderDialog dialog(owner, QString::fromStdString(startFolder));
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFolder().toStdString();
}

}  // namespace myravia

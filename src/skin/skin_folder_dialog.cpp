/*
 * Opens a non-native, directory-only file dialog whose Choose button is enabled only when the
 * selected folder holds a skin description. The selected folder is the typed name, resolved
 * against the shown directory, or else the shown directory itself. updateOk reruns, queued, after
 * selection, navigation and typing, and also when the dialog re-enables the button itself. The
 * event filter catches that case, and settingOk_ tells our own changes apart from the dialog's.
 * accept either confirms, or moves into a typed folder that is not a skin.
 */
#include "skin/skin_folder_dialog.h"

#include "skin/skin_reader.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace myravia {

SkinFolderDialog::SkinFolderDialog(QWidget* owner, const QString& startFolder, const QString& preselected)
    : QFileDialog(owner, QString::fromLatin1(kTitle), startFolder) {
    // The name line and button box are looked up by findChild, which needs Qt's own widget-based
    // dialog.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ShowDirsOnly, true);
    setFileMode(QFileDialog::Directory);
    setAcceptMode(QFileDialog::AcceptOpen);
    setLabelText(QFileDialog::Accept, tr("&Choose"));
    nameEdit_ = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // Falls back to the first line edit found if no child carries that object name.
    if (!nameEdit_) nameEdit_ = findChild<QLineEdit*>();
    // A folder selected in the list is written into the name line too.
    connect(this, &QFileDialog::currentChanged, this, &SkinFolderDialog::updateOk, Qt::QueuedConnection);
    // Entering a directory changes selectedFolder when nothing is typed, so Choose is rechecked.
    connect(this, &QFileDialog::directoryEntered, this, &SkinFolderDialog::updateOk, Qt::QueuedConnection);
    if (nameEdit_) {
        // After the dialog's own reaction to the text, which enables Choose by rules of its own.
        connect(nameEdit_, &QLineEdit::textChanged, this, &SkinFolderDialog::updateOk, Qt::QueuedConnection);
    }
    if (!preselected.isEmpty()) selectFile(preselected);
    if (QPushButton* ok = okButton()) ok->installEventFilter(this);
    updateOk();
}

QPushButton* SkinFolderDialog::okButton() const {
    auto* box = findChild<QDialogButtonBox*>();
    // In AcceptOpen mode the accept button is the Open button; Ok is the fallback.
    return box ? box->button(QDialogButtonBox::Open) ? box->button(QDialogButtonBox::Open)
                                                     : box->button(QDialogButtonBox::Ok)
               : nullptr;
}

QString SkinFolderDialog::typedPath() const {
    QString typed = nameEdit_ ? nameEdit_->text().trimmed() : QString();
    if (typed.isEmpty()) return {};
    // Only "~" and a leading "~/" are expanded. Relative text is resolved against the shown
    // directory, absolute text stays as typed, and cleanPath folds "..", so "../b" typed in
    // /skins/a gives /skins/b.
    if (typed == QLatin1String("~")) typed = QDir::homePath();
    else if (typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    return QDir::cleanPath(directory().absoluteFilePath(typed));
}

QString SkinFolderDialog::selectedFolder() const {
    if (const QString typed = typedPath(); !typed.isEmpty()) return typed;
    return directory().absolutePath();
}

bool SkinFolderDialog::canConfirm(const QString& folder) {
    return !folder.isEmpty() && SkinReader::HoldsSkinDescription(folder.toStdString());
}

void SkinFolderDialog::updateOk() {
    if (QPushButton* ok = okButton()) {
        // The flag stays set while the button's state changes, so the filter ignores our own
        // EnabledChange instead of queueing updateOk again in an endless loop.
        settingOk_ = true;
        ok->setEnabled(canConfirm(selectedFolder()));
        settingOk_ = false;
    }
}

bool SkinFolderDialog::eventFilter(QObject* watched, QEvent* event) {
    // The dialog enables and disables Choose by its own rules too; ours win.
    if (watched == okButton() && event->type() == QEvent::EnabledChange && !settingOk_)
        QMetaObject::invokeMethod(this, &SkinFolderDialog::updateOk, Qt::QueuedConnection);
    return QFileDialog::eventFilter(watched, event);
}

void SkinFolderDialog::accept() {
    const QString folder = selectedFolder();
    if (canConfirm(folder)) {
        // QDialog::accept is called directly, so QFileDialog's own accept handling does not run.
        QDialog::accept();
        return;
    }
    // A typed folder that is no skin: the dialog goes there to look inside.
    if (const QString typed = typedPath(); !typed.isEmpty() && QFileInfo(typed).isDir()) {
        setDirectory(typed);
        if (nameEdit_) nameEdit_->clear();
    }
    updateOk();
}

std::string SkinFolderDialog::choose(QWidget* owner, const std::string& currentSkin,
                                     const std::string& skinsFolder) {
    QString start = QString::fromStdString(skinsFolder);
    QString preselected;
    // With a current skin, the dialog opens in that skin's parent folder with the skin's folder
    // name preselected.
    if (!currentSkin.empty()) {
        const QFileInfo skin(QString::fromStdString(currentSkin));
        start = skin.absolutePath();
        preselected = skin.fileName();
    } else {
        // The first skin there, so that Choose takes it at once.
        for (const QString& name : QDir(start).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            // Subfolders come in name order, and the first that holds a skin description is
            // preselected.
            if (canConfirm(QDir(start).filePath(name))) {
                preselected = name;
                break;
            }
        }
    }
    SkinFolderDialog dialog(owner, start, preselected);
    // Cancel yields an empty string.
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFolder().toStdString();
}

}  // namespace myravia

/*
 * Builds the Open dialog: an editable combo filled from the open-location history, with OK, Cancel
 * and a Browse button that puts a chosen file into the combo. The address is written to history
 * when the combo or its line edit loses focus and again on accept, lastSaved_ keeping each text to
 * one save.
 */
#include "open_location_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include "browser/open_location_history.h"
#include "media/open_file_filters.h"

namespace myravia {

OpenLocationDialog::OpenLocationDialog(const SettingsStore& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), combo_(new QComboBox(this)),
      browse_(new QPushButton(tr("&Browse ..."), this)) {
    setWindowTitle(QStringLiteral("Open"));
    setProperty("dialogId", kDialogId);
    auto* text = new QLabel(tr("Type the address of a movie or audio file (on the internet or your "
                               "computer) and Myravia will open it for you."),
                            this);
    text->setWordWrap(true);
    auto* label = new QLabel(tr("Open:  "), this);
    combo_->setEditable(true);
    combo_->setObjectName(QString::number(kComboId));
    combo_->setMinimumWidth(320);
    // NoInsert stops Enter from adding the text to the list; entries are added only by
    // SaveHistory, once the history takes them.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    label->setBuddy(combo_);
    auto* ok = new QPushButton(tr("&OK"), this);
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &OpenLocationDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse_, &QPushButton::clicked, this, &OpenLocationDialog::Browse);

    auto* grid = new QGridLayout(this);
    grid->addWidget(text, 0, 0, 1, 2);
    grid->addWidget(label, 1, 0);
    grid->addWidget(combo_, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(browse_);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // Load gives newest first, so index 0 is the most recent address and becomes the shown text.
    for (const std::string& entry : OpenLocationHistory(settings_).Load())
        combo_->addItem(QString::fromStdString(entry));
    if (combo_->count() > 0) combo_->setCurrentIndex(0);
    combo_->installEventFilter(this);
    // Focus can leave from the combo or its line edit, so both are watched; the check covers a
    // combo with no line edit.
    if (combo_->lineEdit()) combo_->lineEdit()->installEventFilter(this);
}

std::string OpenLocationDialog::Address() const { return combo_->currentText().toStdString(); }

QString OpenLocationDialog::BrowseFilter() {
    QStringList lines;
    for (const OpenFileFilters::Filter& f : OpenFileFilters::Filters())
        lines << QString::fromStdString(OpenFileFilters::FilterLine(f));
    return lines.join(QStringLiteral(";;"));
}

void OpenLocationDialog::Browse() {
    QFileDialog dialog(this);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The joined filter is split back into lines and the first is preselected, in the order
    // OpenFileFilters gives.
    const QStringList filters = BrowseFilter().split(QStringLiteral(";;"));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.front());
    // Cancelling or choosing nothing leaves the combo text as it was.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    combo_->setEditText(dialog.selectedFiles().front());
    combo_->setFocus();
}

void OpenLocationDialog::SaveHistory() {
    const std::string text = Address();
    // Empty text is never stored, and a focus loss followed by OK saves the same text only once.
    if (text.empty() || text == lastSaved_) return;
    lastSaved_ = text;
    // Save returns false when the text matches the newest stored entry, ignoring case, so the
    // combo gets no duplicate at its top.
    if (OpenLocationHistory(settings_).Save(text)) combo_->insertItem(0, QString::fromStdString(text));
}

bool OpenLocationDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && (watched == combo_ || watched == combo_->lineEdit())) {
        SaveHistory();
    }
    // The event is never consumed; it goes on to the default filtering.
    return QDialog::eventFilter(watched, event);
}

void OpenLocationDialog::accept() {
    // OK by the keyboard leaves the focus in the combo: save here too.
    SaveHistory();
    QDialog::accept();
}

}  // namespace myravia

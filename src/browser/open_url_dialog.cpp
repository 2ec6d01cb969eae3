/*
 * Builds the Open URL dialog: a wrapped label, an editable combo listing the typed addresses with
 * the current page as its text, and OK and Cancel buttons wired to accept and reject.
 */
#include "browser/open_url_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace myravia {

OpenUrlDialog::OpenUrlDialog(const QString& current, const QStringList& typed, QWidget* parent)
    : QDialog(parent), combo_(new QComboBox(this)) {
    setWindowTitle(tr("Open URL"));
    auto* text = new QLabel(tr("Type the address of a web page (on the internet or your computer) and "
                               "Myravia will open it for you."),
                            this);
    text->setWordWrap(true);
    combo_->setEditable(true);
    // NoInsert stops Enter from adding entries, so the list stays exactly the typed addresses
    // passed in.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->addItems(typed);
    combo_->setEditText(current);
    combo_->setMinimumWidth(320);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(combo_);
    layout->addWidget(buttons);
    // What the user types replaces the address shown, as in every browser.
    combo_->setFocus();
    combo_->lineEdit()->selectAll();
}

// Surrounding spaces are trimmed, so an address made only of spaces reads as empty.
QString OpenUrlDialog::address() const { return combo_->currentText().trimmed(); }

}  // namespace myravia

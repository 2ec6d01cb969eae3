/*
 * A modal prompt with one line edit whose OK button stays disabled while the text is empty;
 * callers read the result through name() after accept and may preset it with setName().
 */
#include "name_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace myravia {

NameDialog::NameDialog(const QString& title, const QString& prompt, QWidget* parent) : QDialog(parent) {
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(prompt, this));
    edit_ = new QLineEdit(this);
    layout->addWidget(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    // Starts disabled because the edit starts empty; the lambda below re-enables it on each text
    // change, including the one setName() causes.
    ok_->setEnabled(false);
    connect(edit_, &QLineEdit::textChanged, this,
            [this](const QString& t) { ok_->setEnabled(!t.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString NameDialog::name() const { return edit_->text(); }

void NameDialog::setName(const QString& name) { edit_->setText(name); }

}  // namespace myravia

/*
 * Asks, when the library is empty, whether to search the local drives. Yes accepts and No rejects
 * the dialog. The checkbox is read afterwards through doNotShowAgain, whichever button closed the
 * dialog.
 */
#include "first_run_search_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace myravia {

FirstRunSearchDialog::FirstRunSearchDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Media Library"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel(QString::fromUtf8(kQuestion), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* row = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("YES (recommended)"), this);
    auto* no = new QPushButton(QStringLiteral("No"), this);
    // Yes is the default button, so Enter accepts the search.
    yes->setDefault(true);
    row->addWidget(yes);
    row->addWidget(no);
    layout->addLayout(row);
    check_ = new QCheckBox(QStringLiteral("Do not show this dialog box again."), this);
    layout->addWidget(check_);
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);
}

bool FirstRunSearchDialog::doNotShowAgain() const { return check_->isChecked(); }

}  // namespace myravia

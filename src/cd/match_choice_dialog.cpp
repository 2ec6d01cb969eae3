/*
 * Asks the user to pick one of several database matches from a modal list, each shown as "artist /
 * title (category)". Rows are added in the same order as the matches vector, so chosen() indexes
 * that vector. It answers -1 unless the dialog was accepted.
 */
#include "cd/match_choice_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace myravia {

MatchChoiceDialog::MatchChoiceDialog(const std::vector<CddbMatch>& matches, QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("CDDB"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Several discs match the disc in the drive. Choose yours:"), this));
    list_->setObjectName(QStringLiteral("matches"));
    for (const CddbMatch& m : matches)
        list_->addItem(QStringLiteral("%1 / %2 (%3)")
                           .arg(QString::fromStdString(m.artist), QString::fromStdString(m.title),
                                QString::fromStdString(m.category)));
    layout->addWidget(list_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    // OK stays disabled until a row is current, so with no matches the dialog can only be
    // cancelled.
    ok->setEnabled(false);
    connect(list_, &QListWidget::currentRowChanged, ok, [ok](int row) { ok->setEnabled(row >= 0); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    // This runs after the connect above, so selecting the first row fires currentRowChanged and
    // enables OK at once.
    if (list_->count() > 0) list_->setCurrentRow(0);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// currentRow is -1 when no row is current, which matches the "none chosen" answer.
int MatchChoiceDialog::chosen() const { return result() == QDialog::Accepted ? list_->currentRow() : -1; }

}  // namespace myravia

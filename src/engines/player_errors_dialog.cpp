/*
 * Shows the player-errors log in a two-column list with an OK button. It reads the file once, when
 * the dialog is built, and lays the widgets out by hand on every resize.
 */
#include "player_errors_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "engines/engine_ids.h"
#include "engines/player_error_log.h"

namespace myravia {

PlayerErrorsDialog::PlayerErrorsDialog(const std::string& logPath, QWidget* parent)
    : QDialog(parent), list_(new QTreeWidget(this)), ok_(new QPushButton(tr("&OK"), this)) {
    setWindowTitle(QStringLiteral("Player Errors"));
    setProperty("dialogId", engine_ids::kDlgPlayerErrors);
    setSizeGripEnabled(true);
    list_->setRootIsDecorated(false);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setHeaderLabels({QStringLiteral("Date"), QStringLiteral("Description")});
    // Each log row becomes one list row; a missing or unreadable log leaves the list empty.
    for (const auto& [date, description] : PlayerErrorLog(logPath).Read()) {
        auto* item = new QTreeWidgetItem(list_);
        item->setText(0, QString::fromStdString(date));
        item->setText(1, QString::fromStdString(description));
    }
    ok_->setDefault(true);
    // OK closes the dialog as accepted.
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    resize(480, 300);
}

void PlayerErrorsDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const QSize button = ok_->sizeHint();
    // The button keeps its preferred size and sits 11 pixels from the right and bottom edges.
    ok_->setGeometry(width() - 11 - button.width(), height() - 11 - button.height(), button.width(),
                     button.height());
    // The list fills the width less 22 and ends 22 pixels above the button.
    const int listBottom = ok_->y() - 22;
    // The height stays at 0 or more when the window is too small for both widgets.
    list_->setGeometry(11, 11, width() - 22, std::max(0, listBottom - 11));
    // The Date column takes a quarter of the list's width and the Description column two thirds.
    list_->setColumnWidth(0, list_->width() / 4);
    list_->setColumnWidth(1, list_->width() * 2 / 3);
}

}  // namespace myravia

/*
 * A dialog holding one spin box for the play-all repeat count, preset from the caller's value;
 * playlistCount() reads it back after the dialog closes.
 */
#include "play_option_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace myravia {

PlayOptionDialog::PlayOptionDialog(int playlistCount, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Play Option"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Number of times to play the playlist (0 = continuous):"), this));
    spin_ = new QSpinBox(this);
    // 0 is allowed because it stands for continuous play.
    spin_->setRange(0, INT_MAX);
    spin_->setValue(playlistCount);
    layout->addWidget(spin_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int PlayOptionDialog::playlistCount() const { return spin_->value(); }

}  // namespace myravia

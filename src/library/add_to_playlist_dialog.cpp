/*
 * Builds a dialog with an editable combo box of the given playlists, and name returns whatever
 * text the combo holds, so a newly typed name comes back the same way as a picked one.
 */
#include "add_to_playlist_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace myravia {

AddToPlaylistDialog::AddToPlaylistDialog(const QStringList& playlists, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Add to Playlist"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Playlist:"), this));
    combo_ = new QComboBox(this);
    combo_->setEditable(true);
    combo_->addItems(playlists);
    // Index -1 leaves no item selected, so with no playlists the field starts blank and only a
    // typed name can be returned.
    combo_->setCurrentIndex(playlists.isEmpty() ? -1 : 0);
    layout->addWidget(combo_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

QString AddToPlaylistDialog::name() const { return combo_->currentText(); }

}  // namespace myravia

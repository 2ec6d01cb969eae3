#pragma once

#include <QDialog>

class QComboBox;

namespace myravia {

// Picks a playlist of My Favorites, or a new name typed in.
class AddToPlaylistDialog : public QDialog {
    Q_OBJECT

public:
    AddToPlaylistDialog(const QStringList& playlists, QWidget* parent = nullptr);
    QString name() const;

private:
    QComboBox* combo_;
};

}  // namespace myravia

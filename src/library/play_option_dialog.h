#pragma once

#include <QDialog>

class QSpinBox;

namespace myravia {

// Edits how many times "Play All" plays a folder (0 = continuously).
class PlayOptionDialog : public QDialog {
    Q_OBJECT

public:
    explicit PlayOptionDialog(int playlistCount, QWidget* parent = nullptr);
    int playlistCount() const;

private:
    QSpinBox* spin_;
};

}  // namespace myravia

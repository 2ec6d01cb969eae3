#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

namespace myravia {

// The browser window's "Open URL" dialog: an address typed into a combo box
// that starts with the page now shown.
class OpenUrlDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDialogId = 200;

    OpenUrlDialog(const QString& current, const QStringList& typed, QWidget* parent = nullptr);
    // The address to go to; "" when nothing was typed.
    QString address() const;
    QComboBox* combo() const { return combo_; }

private:
    QComboBox* combo_;
};

}  // namespace myravia

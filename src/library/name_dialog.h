#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace myravia {

// Asks for a name (New Folder, Save As): OK is enabled only while the name
// is not empty.
class NameDialog : public QDialog {
    Q_OBJECT

public:
    NameDialog(const QString& title, const QString& prompt, QWidget* parent = nullptr);
    QString name() const;
    void setName(const QString& name);
    QPushButton* okButton() const { return ok_; }

private:
    QLineEdit* edit_;
    QPushButton* ok_;
};

}  // namespace myravia

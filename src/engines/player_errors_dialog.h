#pragma once

#include <QDialog>

#include <string>

class QPushButton;
class QTreeWidget;

namespace myravia {

// The "Player Errors" window: the log's rows under "Date" and "Description".
class PlayerErrorsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PlayerErrorsDialog(const std::string& logPath, QWidget* parent = nullptr);

    QTreeWidget* list() const { return list_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QTreeWidget* list_;
    QPushButton* ok_;
};

}  // namespace myravia

#pragma once

#include <QWizardPage>

class QRadioButton;

namespace myravia {

// The wizard's first page: what the check is for, and whether to run it.
class VersionCheckOpeningPage : public QWizardPage {
    Q_OBJECT
public:
    explicit VersionCheckOpeningPage(QWidget* parent = nullptr);
    int nextId() const override;

    QRadioButton* checkButton() const { return check_; }
    QRadioButton* skipButton() const { return skip_; }

private:
    QRadioButton* check_;
    QRadioButton* skip_;
};

}  // namespace myravia

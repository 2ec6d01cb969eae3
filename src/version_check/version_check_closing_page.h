#pragma once

#include <QWizardPage>

namespace myravia {

// The page shown when the user skipped the check.
class VersionCheckClosingPage : public QWizardPage {
    Q_OBJECT
public:
    explicit VersionCheckClosingPage(QWidget* parent = nullptr);
    int nextId() const override { return -1; }
};

}  // namespace myravia

#pragma once

#include "platform/cddb_client.h"

#include <QDialog>

#include <vector>

class QListWidget;

namespace myravia {

// Lets the user pick one of several discs the database matched.
class MatchChoiceDialog : public QDialog {
    Q_OBJECT
public:
    MatchChoiceDialog(const std::vector<CddbMatch>& matches, QWidget* parent);
    // The chosen match's index; -1 when none is chosen.
    int chosen() const;

private:
    QListWidget* list_;
};

}  // namespace myravia

#pragma once

#include "platform/cddb_client.h"

#include <QDialog>

#include <vector>

class QLineEdit;

namespace myravia {

// "Edit/View CD": album, artist and track titles of the disc in the drive.
class EditDiscDialog : public QDialog {
    Q_OBJECT
public:
    // trackCount: the tracks on the disc; titles the record lacks start empty.
    EditDiscDialog(const CddbDisc& disc, int trackCount, QWidget* parent);
    // The record with the user's texts (cleaned as every stored text is).
    CddbDisc edited() const;

private:
    CddbDisc disc_;
    QLineEdit* album_;
    QLineEdit* artist_;
    std::vector<QLineEdit*> titles_;
};

}  // namespace myravia

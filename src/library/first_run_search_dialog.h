#pragma once

#include <QDialog>

class QCheckBox;

namespace myravia {

// Offers the first search of the local drives when the library is empty.
class FirstRunSearchDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kQuestion =
        "Myravia can search your local drive(s) to find and categorize your media files. Would you like to "
        "run "
        "this search now?";
    static constexpr const char* kNote =
        " You can have Myravia search your local drive(s) for media files at any time by pressing the Search "
        "Media Files button on the Media Library toolbar.";

    explicit FirstRunSearchDialog(QWidget* parent = nullptr);
    bool doNotShowAgain() const;
    QCheckBox* checkBox() const { return check_; }

private:
    QCheckBox* check_;
};

}  // namespace myravia

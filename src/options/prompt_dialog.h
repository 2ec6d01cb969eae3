#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace myravia {

class SettingsStore;
struct OptionsServices;

// The yes/no reminder titled "Myravia" with "Do not show this dialog box
// again.": closing it writes the kind's key in "Options".
class PromptDialog : public QDialog {
    Q_OBJECT
public:
    enum class Kind { DefaultPlayer = 0, PlayerErrors = 2, Upgrade = 3 };
    enum class Result { Yes = 1, No = 2 };
    static constexpr int kCheckBoxId = 1023;
    static constexpr int kMoreId = 1033;

    PromptDialog(Kind kind, const SettingsStore& settings, QWidget* parent = nullptr);

    static QString messageFor(Kind kind);
    static const char* keyFor(Kind kind);

    QCheckBox* checkBox() const { return check_; }
    QPushButton* moreButton() const { return more_; }
    // True when "More ..." closed the prompt (the caller opens the options sheet).
    bool moreChosen() const { return moreChosen_; }

    // Yes or No, after writing the key.
    void finishWith(Result result);

    // What the options sheet that "More ..." opens works on; without them
    // "More ..." only closes the prompt.
    void setOptionsServices(const OptionsServices* services) { services_ = services; }
    // Shows the prompt; after "More ..." the options sheet follows at its
    // Associations page. Closing it any other way counts as No.
    Result run();

private:
    Kind kind_;
    const SettingsStore& settings_;
    QLabel* text_ = nullptr;
    QCheckBox* check_ = nullptr;
    QPushButton* more_ = nullptr;
    bool moreChosen_ = false;
    const OptionsServices* services_ = nullptr;
};

}  // namespace myravia

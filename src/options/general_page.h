#pragma once

#include "options/options_services.h"
#include "options/sheet_page.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace myravia {

// The General page: window and playback preferences of section "Options",
// and "Delete Files" for the guide's cached pages.
class GeneralPage : public SheetPage {
    Q_OBJECT
public:
    static constexpr int kMaxRepeat = 2147483647;

    explicit GeneralPage(const OptionsServices& services, QWidget* parent = nullptr);

    bool apply() override;

    QCheckBox* checkBox(const char* key) const;
    QButtonGroup* finishedGroup() const { return finished_; }
    QButtonGroup* stoppingGroup() const { return stopping_; }
    QLineEdit* repeatEdit() const { return repeat_; }
    QPushButton* deleteFilesButton() const { return deleteFiles_; }

    // The cache index file and every cached file, then the in-memory index.
    void deleteFiles();

private:
    struct Box {
        const char* key;
        int fallback;
        QCheckBox* box;
    };

    const OptionsServices& services_;
    std::vector<Box> boxes_;
    QButtonGroup* finished_ = nullptr;
    QButtonGroup* stopping_ = nullptr;
    QLineEdit* repeat_ = nullptr;
    QPushButton* deleteFiles_ = nullptr;
};

}  // namespace myravia

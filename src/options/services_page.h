#pragma once

#include "options/options_services.h"
#include "options/sheet_page.h"

#include <vector>

class QLineEdit;
class QPushButton;

namespace myravia {

// The Services page: the servers the player asks ("GuideServer",
// "UpgradeServer", "CddbServer" in section "Options"), the CD drive or disc
// image ("CdDevice") and the sound font MIDI files play with ("SoundFont").
// An empty field leaves the player's own choice.
class ServicesPage : public SheetPage {
    Q_OBJECT
public:
    enum class Field { GuideServer, UpgradeServer, CddbServer, CdDevice, SoundFont };

    explicit ServicesPage(const OptionsServices& services, QWidget* parent = nullptr);

    bool apply() override;

    QLineEdit* Edit(Field field) const;
    // The "Browse..." button of the CD drive or the sound font; null for a server.
    QPushButton* BrowseButton(Field field) const;

private:
    struct Row {
        Field field;
        const char* key;
        QLineEdit* edit = nullptr;
        QPushButton* browse = nullptr;
    };

    void Browse(Row& row);
    // "" when the field's value is taken, else why not.
    static std::string Check(const Row& row, const std::string& value);

    const OptionsServices& services_;
    std::vector<Row> rows_;
};

}  // namespace myravia

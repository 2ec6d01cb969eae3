#pragma once

#include "options/options_services.h"
#include "options/sheet_page.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace myravia {

// The Associations page: which media file types open with the player.
class AssociationsPage : public SheetPage {
    Q_OBJECT
public:
    explicit AssociationsPage(const OptionsServices& services, QWidget* parent = nullptr);

    bool apply() override;

    QListWidget* typeList() const { return list_; }
    QLabel* descriptionText() const { return description_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QCheckBox* startupCheck() const { return startupCheck_; }

    // "The <type> file format(s) include files with <extensions> extensions"
    static QString describeType(std::size_t index);
    // "<type> (<MIME type>, ...)": a list line.
    static QString itemText(std::size_t index);
    // The desktop's MIME types of a type's extensions, comma-separated.
    static QString mimeTypesText(std::size_t index);

private:
    const OptionsServices& services_;
    QListWidget* list_ = nullptr;
    QLabel* description_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QCheckBox* startupCheck_ = nullptr;
};

}  // namespace myravia

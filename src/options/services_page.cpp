/*
 * Builds the Services page from the kRows table: one labelled line edit per setting, plus a Browse
 * button for each row that names a chooser title. Each edit starts with the stored value, or with
 * the row's fallback when the key is not set. Typing and choosing a file both emit changed, so the
 * sheet can enable Apply. apply() trims and normalises every field, runs the matching ServiceRules
 * check, and writes the whole set under "Options" only when every field is accepted.
 */
#include "options/services_page.h"

#include "base/settings_store.h"
#include "cd/disc_lookup.h"
#include "options/service_rules.h"
#include "upgrade/upgrade_query.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace myravia {

namespace {

struct RowText {
    ServicesPage::Field field;
    const char* key;
    const char* label;
    const char* fallback;     // what the player reads when the key is not set
    const char* placeholder;  // what an empty field means
    const char* browseTitle;  // null: no file to choose
    const char* filter;
    const char* startFolder;  // where the chooser opens when the field is empty
};

// The table's order sets the order of rows_, the order on screen and the order of the writes in
// apply(). Each Field should appear once, since every lookup takes the first match.
constexpr RowText kRows[] = {
    {ServicesPage::Field::GuideServer, "GuideServer", "&Guide server:", "",
     "none: the guide shows its own pages", nullptr, nullptr, nullptr},
    {ServicesPage::Field::UpgradeServer, "UpgradeServer", "&Upgrade server:", UpgradeQuery::kDefaultServer,
     "none: no upgrade checks", nullptr, nullptr, nullptr},
    {ServicesPage::Field::CddbServer, "CddbServer", "C&D database:", DiscLookup::kDefaultServer,
     "none: CD titles are not looked up", nullptr, nullptr, nullptr},
    {ServicesPage::Field::CdDevice, "CdDevice", "CD d&rive or disc image:", "", "the first CD drive found",
     "CD Drive or Disc Image", "Disc images (*.cue);;All files (*)", "/dev"},
    {ServicesPage::Field::SoundFont, "SoundFont", "&Sound font:", "", "the system's General MIDI sound font",
     "Sound Font", "Sound fonts (*.sf2 *.sf3);;All files (*)", "/usr/share/sounds/sf2"},
};

const RowText& TextOf(ServicesPage::Field field) {
    for (const RowText& t : kRows)
        if (t.field == field) return t;
    // A field missing from the table gets the first row's text.
    return kRows[0];
}

bool IsServer(ServicesPage::Field field) {
    return field == ServicesPage::Field::GuideServer || field == ServicesPage::Field::UpgradeServer ||
           field == ServicesPage::Field::CddbServer;
}

}  // namespace

ServicesPage::ServicesPage(const OptionsServices& services, QWidget* parent)
    : SheetPage(parent), services_(services) {
    const SettingsStore& settings = *services_.settings;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    for (const RowText& t : kRows) {
        Row row{t.field, t.key};
        row.edit = new QLineEdit(this);
        row.edit->setObjectName(QString::fromLatin1(t.key));
        row.edit->setText(QString::fromStdString(settings.readString("Options", t.key, t.fallback)));
        row.edit->setPlaceholderText(QString::fromUtf8(t.placeholder));
        row.edit->setMinimumWidth(260);
        // textEdited fires only when the user types, not on setText, so loading a value here or
        // normalising it in apply() does not mark the page changed.
        connect(row.edit, &QLineEdit::textEdited, this, &SheetPage::changed);
        auto* label = new QLabel(QString::fromUtf8(t.label), this);
        label->setBuddy(row.edit);
        if (t.browseTitle) {
            auto* line = new QHBoxLayout;
            row.browse = new QPushButton(QStringLiteral("Browse..."), this);
            line->addWidget(row.edit, 1);
            line->addWidget(row.browse);
            form->addRow(label, line);
        } else {
            form->addRow(label, row.edit);
        }
        rows_.push_back(row);
    }
    // The Browse buttons are connected only after rows_ stops growing. Each lambda keeps a
    // reference to its element, and a push_back that reallocated would leave earlier references
    // dangling.
    for (Row& row : rows_)
        if (row.browse) connect(row.browse, &QPushButton::clicked, this, [this, &row] { Browse(row); });
    layout->addLayout(form);
    auto* note = new QLabel(
        QStringLiteral("Servers are written as http://host or https://host:port; the CD database as the "
                       "address of its CDDB service. A new guide server shows the next time Myravia starts."),
        this);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
}

QLineEdit* ServicesPage::Edit(Field field) const {
    for (const Row& row : rows_)
        if (row.field == field) return row.edit;
    return nullptr;
}

QPushButton* ServicesPage::BrowseButton(Field field) const {
    for (const Row& row : rows_)
        if (row.field == field) return row.browse;
    return nullptr;
}

void ServicesPage::Browse(Row& row) {
    const RowText& t = TextOf(row.field);
    const QString now = row.edit->text().trimmed();
    // An empty field opens the row's start folder, otherwise the folder of the current path; if
    // that is not an existing folder, the home folder is used instead.
    QString folder = now.isEmpty() ? QString::fromLatin1(t.startFolder) : QFileInfo(now).absolutePath();
    if (!QFileInfo(folder).isDir()) folder = QDir::homePath();
    const QString title = QString::fromUtf8(t.browseTitle);
    const QString filter = QString::fromUtf8(t.filter);
    const QString chosen = services_.chooseFile ? services_.chooseFile(title, folder, filter)
                                                : QFileDialog::getOpenFileName(this, title, folder, filter);
    if (chosen.isEmpty()) return;
    row.edit->setText(chosen);
    // setText does not emit textEdited, so changed is emitted by hand.
    emit changed();
}

std::string ServicesPage::Check(const Row& row, const std::string& value) {
    switch (row.field) {
    case Field::GuideServer: return ServiceRules::CheckServer(value, "The guide server");
    case Field::UpgradeServer: return ServiceRules::CheckServer(value, "The upgrade server");
    case Field::CddbServer: return ServiceRules::CheckCddbServer(value);
    case Field::CdDevice: return ServiceRules::CheckCdDevice(value);
    case Field::SoundFont: return ServiceRules::CheckSoundFont(value);
    }
    return {};
}

bool ServicesPage::apply() {
    std::vector<std::string> values;
    for (const Row& row : rows_) {
        std::string value = ServiceRules::Trimmed(row.edit->text().toStdString());
        if (IsServer(row.field) && row.field != Field::CddbServer)
            while (!value.empty() && value.back() == '/') value.pop_back();
        // Nothing is written until every field is taken.
        if (const std::string why = Check(row, value); !why.empty()) {
            // The first refused field is reported, focused and selected. Fields after it are not
            // checked, and no setting is written.
            services_.informUser(this, QString::fromStdString(why), true);
            row.edit->setFocus();
            row.edit->selectAll();
            return false;
        }
        values.push_back(std::move(value));
    }
    const SettingsStore& settings = *services_.settings;
    // values[i] matches rows_[i], and each edit gets back the trimmed text that was stored.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        settings.writeString("Options", rows_[i].key, values[i]);
        rows_[i].edit->setText(QString::fromStdString(values[i]));
    }
    return true;
}

}  // namespace myravia

/*
 * Builds the General options page from the "Options" settings section and writes it back on apply.
 * The constructor reads each check box, the two radio pairs and the repeat count from the settings
 * store, and connects every user edit to SheetPage::changed so the sheet can enable Apply. apply
 * validates the count first and writes nothing when it fails; otherwise it writes all values and
 * asks the main window to re-apply AlwaysOnTop. deleteFiles clears the running cache when there is
 * one, else the cache folder on disk.
 */
#include "options/general_page.h"

#include "base/download_cache.h"
#include "base/settings_store.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <mutex>

namespace myravia {

namespace {

// One check box of the page: its settings key, the value used when the key is absent, and its
// caption.
struct BoxText {
    const char* key;
    int fallback;
    const char* text;
};

// Table order is the on-screen order of the boxes and the order boxes_ keeps; a fallback of 1
// shows the box checked when the key is missing.
constexpr BoxText kBoxes[] = {
    {"AlwaysOnTop", 1, "Always on top"},
    {"OpenNewWindow", 0, "Launch a new Myravia window for new media files"},
    {"ResizeToOriginal", 1, "Always resize Myravia to the media file's original size."},
    {"ShowUpgradeNotify", 1, "Turn on Myravia (TM) upgrade notification."},
    {"ShowMoreInfo", 1, "Automatically show artist info for music CD"},
};

// Adds one caption and two radio buttons on the given grid row; ids 0 and 1 are what checkedId
// later reports to apply. The group is parented to owner, which deletes it.
QButtonGroup* radioPair(QWidget* owner, QGridLayout* grid, int row, const QString& caption, int chosen) {
    auto* group = new QButtonGroup(owner);
    auto* label = new QLabel(caption, owner);
    grid->addWidget(label, row, 0);
    auto* stay = new QRadioButton(QStringLiteral("Stay on player"), owner);
    auto* back = new QRadioButton(QStringLiteral("Go back to previous window"), owner);
    // The caption's "&" letter takes the keyboard to the pair.
    label->setBuddy(stay);
    group->addButton(stay, 0);
    group->addButton(back, 1);
    grid->addWidget(stay, row, 1);
    grid->addWidget(back, row, 2);
    // Anything but 0 is the second button, as the stored index reads.
    (chosen == 0 ? stay : back)->setChecked(true);
    return group;
}

}  // namespace

GeneralPage::GeneralPage(const OptionsServices& services, QWidget* parent)
    : SheetPage(parent), services_(services) {
    const SettingsStore& settings = *services_.settings;
    auto* layout = new QVBoxLayout(this);
    for (const BoxText& b : kBoxes) {
        auto* box = new QCheckBox(QString::fromUtf8(b.text), this);
        // Any nonzero stored value counts as checked.
        box->setChecked(settings.readInt("Options", b.key, b.fallback) != 0);
        connect(box, &QCheckBox::clicked, this, &SheetPage::changed);
        layout->addWidget(box);
        // The key pointer comes from the static table, so it stays valid for the page's lifetime.
        boxes_.push_back({b.key, b.fallback, box});
    }

    auto* grid = new QGridLayout;
    finished_ = radioPair(this, grid, 0, QStringLiteral("When media is &finished:"),
                          settings.readInt("Options", "StayOnEnd", 1));
    stopping_ = radioPair(this, grid, 1, QStringLiteral("When &stopping media:"),
                          settings.readInt("Options", "StayOnStop", 0));
    connect(finished_, &QButtonGroup::idClicked, this, &SheetPage::changed);
    connect(stopping_, &QButtonGroup::idClicked, this, &SheetPage::changed);
    layout->addLayout(grid);

    auto* repeatRow = new QHBoxLayout;
    repeat_ = new QLineEdit(this);
    // The validator, owned by the field, accepts 0 through kMaxRepeat; an empty field is only
    // intermediate input, so hasAcceptableInput is false for it.
    repeat_->setValidator(new QIntValidator(0, kMaxRepeat, repeat_));
    int count = settings.readInt("Options", "PlaylistCount", 1);
    // A negative stored count shows as 1, e.g. -3 becomes 1; any other value is shown as read.
    if (count < 0) count = 1;
    repeat_->setText(QString::number(count));
    repeat_->setMaximumWidth(90);
    // textEdited fires only on user typing, so the setText above does not mark the page changed.
    connect(repeat_, &QLineEdit::textEdited, this, &SheetPage::changed);
    repeatRow->addWidget(new QLabel(QStringLiteral("When playing Library playlists, repeat"), this));
    repeatRow->addWidget(repeat_);
    repeatRow->addWidget(new QLabel(QStringLiteral("times.  (0 = continuous)"), this));
    repeatRow->addStretch(1);
    layout->addLayout(repeatRow);

    auto* temp = new QGroupBox(QStringLiteral("Temporary Guide Files"), this);
    auto* tempRow = new QHBoxLayout(temp);
    auto* explain = new QLabel(
        QStringLiteral("Media Guide pages are stored in a special folder for faster browsing."), temp);
    explain->setWordWrap(true);
    deleteFiles_ = new QPushButton(QStringLiteral("Delete Files"), temp);
    // Enabled when either a running cache or a folder path is available, the two routes
    // deleteFiles can take.
    deleteFiles_->setEnabled(services_.cache || !services_.cacheFolder.empty());
    connect(deleteFiles_, &QPushButton::clicked, this, &GeneralPage::deleteFiles);
    tempRow->addWidget(explain, 1);
    tempRow->addWidget(deleteFiles_);
    layout->addWidget(temp);
    layout->addStretch(1);
}

// Linear search comparing key text, not pointers; a key not in kBoxes gives null.
QCheckBox* GeneralPage::checkBox(const char* key) const {
    for (const Box& b : boxes_)
        if (std::string_view(b.key) == key) return b.box;
    return nullptr;
}

bool GeneralPage::apply() {
    if (!repeat_->hasAcceptableInput()) {
        // The field's range check: nothing is written until the count is one.
        const QString text = QStringLiteral("Please enter an integer between 0 and %1.").arg(kMaxRepeat);
        services_.informUser(this, text, true);
        repeat_->setFocus();
        repeat_->selectAll();
        return false;
    }
    const SettingsStore& settings = *services_.settings;
    // Each box writes 1 or 0 whatever was stored, so a stored 5 becomes 1 after apply.
    for (const Box& b : boxes_) settings.writeInt("Options", b.key, b.box->isChecked() ? 1 : 0);
    // Id 1 is the "Go back" button; id 0, or no checked button, writes 0.
    settings.writeInt("Options", "StayOnEnd", finished_->checkedId() == 1 ? 1 : 0);
    settings.writeInt("Options", "StayOnStop", stopping_->checkedId() == 1 ? 1 : 0);
    // The validator has already limited the text to 0..kMaxRepeat, so toInt gets a value within
    // int range.
    settings.writeInt("Options", "PlaylistCount", repeat_->text().toInt());
    if (services_.reapplyAlwaysOnTop) {
        services_.reapplyAlwaysOnTop();
        // A window now kept on top must not hide the sheet.
        window()->raise();
    }
    return true;
}

void GeneralPage::deleteFiles() {
    // With a running cache, the deletion goes through that object itself.
    if (services_.cache) {
        services_.cache->DeleteEverything();
        return;
    }
    if (services_.cacheFolder.empty()) return;
    // No player holds an index yet: the folder's files are all there is.
    std::mutex unshared;
    // A temporary DownloadCache over the folder, with a local mutex, deletes the files; both are
    // discarded on return.
    DownloadCache(services_.cacheFolder, unshared).DeleteEverything();
}

}  // namespace myravia

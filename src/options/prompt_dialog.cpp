/*
 * Builds and runs a yes/no reminder whose message, settings key and controls depend on its kind.
 * Each closing button records the "do not show again" box under "Options", writing 0 when it is
 * checked and 1 when it is not, and then ends the dialog with a Result code. run() turns exec()'s
 * code into Yes or No. Only when "More ..." closed the prompt and options services were given does
 * run() open the options sheet on its Associations page. For "More ..." to lead anywhere,
 * setOptionsServices must be called before run().
 */
#include "prompt_dialog.h"

#include "base/settings_store.h"
#include "options/options_sheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace myravia {

// A kind outside the three cases falls through the switch to an empty message.
QString PromptDialog::messageFor(Kind kind) {
    switch (kind) {
    case Kind::DefaultPlayer:
        return QStringLiteral(
            "Myravia is not the default player. Would you like to make Myravia the default player?");
    case Kind::PlayerErrors:
        return QStringLiteral(
            "Errors were encountered while running playlist.  Would you like to view the error log?");
    case Kind::Upgrade:
        return QStringLiteral("A newer version of Myravia is now available.  Would you like to upgrade?");
    }
    return {};
}

const char* PromptDialog::keyFor(Kind kind) {
    switch (kind) {
    case Kind::DefaultPlayer: return "ShowDefaultDialog";
    case Kind::PlayerErrors: return "AskToShowPlayerErrors";
    case Kind::Upgrade: return "ShowUpgradeNotify";
    }
    return "";
}

PromptDialog::PromptDialog(Kind kind, const SettingsStore& settings, QWidget* parent)
    : QDialog(parent), kind_(kind), settings_(settings) {
    setWindowTitle(QStringLiteral("Myravia"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    text_ = new QLabel(messageFor(kind), this);
    text_->setWordWrap(true);
    check_ = new QCheckBox(QStringLiteral("Do not show this dialog box again."), this);
    auto* yes = new QPushButton(QStringLiteral("Yes"), this);
    auto* no = new QPushButton(QStringLiteral("No"), this);
    more_ = new QPushButton(QStringLiteral("More ..."), this);
    yes->setDefault(true);
    // Only the default-player kind can reach the options sheet, and the error-log kind shows no
    // "do not show again" box.
    more_->setEnabled(kind == Kind::DefaultPlayer);
    check_->setVisible(kind != Kind::PlayerErrors);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(text_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addWidget(more_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(check_);
    layout->addLayout(buttons);

    connect(yes, &QPushButton::clicked, this, [this] { finishWith(Result::Yes); });
    connect(no, &QPushButton::clicked, this, [this] { finishWith(Result::No); });
    connect(more_, &QPushButton::clicked, this, [this] {
        // Written as an unchecked box would be, then closed as No.
        settings_.writeInt("Options", keyFor(kind_), check_->isChecked() ? 0 : 1);
        moreChosen_ = true;
        done(static_cast<int>(Result::No));
    });
}

void PromptDialog::finishWith(Result result) {
    const bool checked = check_->isChecked();
    settings_.writeInt("Options", keyFor(kind_), checked ? 0 : 1);
    // For the error-log kind, a checked box also stores the answer itself: Yes writes
    // ShowPlayerErrors 1 and No writes 0.
    if (kind_ == Kind::PlayerErrors && checked)
        settings_.writeInt("Options", "ShowPlayerErrors", result == Result::Yes ? 1 : 0);
    done(static_cast<int>(result));
}

}  // namespace myravia

namespace myravia {

PromptDialog::Result PromptDialog::run() {
    // done() passes 1 for Yes. Escape or the window's close button ends exec() with 0, and that,
    // like No's 2, maps to No.
    const Result result = exec() == static_cast<int>(Result::Yes) ? Result::Yes : Result::No;
    if (moreChosen_ && services_) {
        // The sheet is a local modal dialog with the prompt's parent, so it is destroyed before
        // run() returns.
        OptionsSheet sheet(*services_, OptionsPage::Associations, parentWidget());
        sheet.exec();
    }
    return result;
}

}  // namespace myravia

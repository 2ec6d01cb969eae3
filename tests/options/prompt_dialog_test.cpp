/*
 * Tests the prompt dialog's three kinds, driving it both by direct calls and by a modal run.
 * Closing with a result writes the kind's Options key from the checkbox, and the PlayerErrors kind
 * also stores the answer. More is offered only for the default-player question and opens the
 * options sheet on the Associations page. Modal runs are answered by ModalAnswer objects, whose
 * callbacks receive a window and act on it.
 */
#include "options/prompt_dialog.h"
#include "base/settings_store.h"
#include "options/options_services.h"
#include "options/options_sheet.h"
#include "support/fake_associations.h"
#include "support/modal_answer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using myravia::PromptDialog;
using myravia::SettingsStore;

// A checked box writes the key as 0 and an unchecked one as 1. Checked PlayerErrors also stores
// the answer in ShowPlayerErrors (Yes 1, No 0); otherwise that key stays absent.
TEST(PromptDialog, ClosingWritesTheKindsKey) {
    struct Case {
        PromptDialog::Kind kind;
        bool checked;
        PromptDialog::Result result;
        const char* key;
        int keyValue;
        int showErrors;  // -1: not written
    };
    const Case cases[] = {
        {PromptDialog::Kind::DefaultPlayer, true, PromptDialog::Result::Yes, "ShowDefaultDialog", 0, -1},
        {PromptDialog::Kind::DefaultPlayer, false, PromptDialog::Result::No, "ShowDefaultDialog", 1, -1},
        {PromptDialog::Kind::Upgrade, true, PromptDialog::Result::No, "ShowUpgradeNotify", 0, -1},
        {PromptDialog::Kind::Upgrade, false, PromptDialog::Result::Yes, "ShowUpgradeNotify", 1, -1},
        {PromptDialog::Kind::PlayerErrors, true, PromptDialog::Result::Yes, "AskToShowPlayerErrors", 0, 1},
        {PromptDialog::Kind::PlayerErrors, true, PromptDialog::Result::No, "AskToShowPlayerErrors", 0, 0},
        {PromptDialog::Kind::PlayerErrors, false, PromptDialog::Result::Yes, "AskToShowPlayerErrors", 1, -1},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        SettingsStore settings(dir.filePath("t.ini").toStdString());
        PromptDialog dialog(c.kind, settings);
        dialog.checkBox()->setChecked(c.checked);
        // Ends the dialog as if the user had answered; result() then equals the enum's int value.
        dialog.finishWith(c.result);
        EXPECT_EQ(dialog.result(), static_cast<int>(c.result));
        EXPECT_EQ(settings.readInt("Options", c.key, -1), c.keyValue) << c.key;
        EXPECT_EQ(settings.readInt("Options", "ShowPlayerErrors", -1), c.showErrors) << c.key;
    }
}

// More is enabled only for DefaultPlayer, and PlayerErrors hides its box. Clicking More ends the
// dialog as No and still writes the key from the box, so checked gives 0.
TEST(PromptDialog, MoreIsOnlyForTheDefaultPlayerQuestionAndClosesAsNo) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("t.ini").toStdString());
    PromptDialog upgrade(PromptDialog::Kind::Upgrade, settings);
    EXPECT_FALSE(upgrade.moreButton()->isEnabled());
    PromptDialog errors(PromptDialog::Kind::PlayerErrors, settings);
    EXPECT_TRUE(errors.checkBox()->isHidden());

    PromptDialog dialog(PromptDialog::Kind::DefaultPlayer, settings);
    EXPECT_TRUE(dialog.moreButton()->isEnabled());
    EXPECT_EQ(dialog.windowTitle(), "Myravia");
    dialog.checkBox()->setChecked(true);
    dialog.moreButton()->click();
    EXPECT_TRUE(dialog.moreChosen());
    EXPECT_EQ(dialog.result(), static_cast<int>(PromptDialog::Result::No));
    EXPECT_EQ(settings.readInt("Options", "ShowDefaultDialog", -1), 0);
}

TEST(PromptDialog, ReturnAnswersYes) {
    for (auto kind :
         {PromptDialog::Kind::DefaultPlayer, PromptDialog::Kind::PlayerErrors, PromptDialog::Kind::Upgrade}) {
        QTemporaryDir dir;
        SettingsStore settings(dir.filePath("t.ini").toStdString());
        PromptDialog dialog(kind, settings);
        // Presses Return in the running dialog; every kind must answer Yes.
        myravia::test::ModalAnswer answer([](QWidget* window) { QTest::keyClick(window, Qt::Key_Return); });
        EXPECT_EQ(dialog.run(), PromptDialog::Result::Yes) << PromptDialog::keyFor(kind);
        EXPECT_TRUE(answer.answered());
    }
}

// The prompt's callback clicks More, which opens the sheet. A second ModalAnswer is made before
// that click, so it is in place to record the sheet's title and page and then reject it. The
// unchecked box leaves ShowDefaultDialog at 1.
TEST(PromptDialog, MoreOpensTheOptionsSheetAtTheAssociationsPage) {
    QTemporaryDir dir;
    SettingsStore settings(dir.filePath("t.ini").toStdString());
    myravia::test::FakeAssociations associations;
    myravia::OptionsServices services;
    services.settings = &settings;
    services.associations = &associations;
    PromptDialog dialog(PromptDialog::Kind::DefaultPlayer, settings);
    dialog.setOptionsServices(&services);

    // Held by pointer so the sheet's answer can be made inside the prompt's callback and still
    // outlive it.
    std::unique_ptr<myravia::test::ModalAnswer> sheetAnswer;
    int sheetPage = -1;
    QString sheetTitle;
    myravia::test::ModalAnswer promptAnswer([&](QWidget*) {
        sheetAnswer = std::make_unique<myravia::test::ModalAnswer>([&](QWidget* window) {
            auto* sheet = qobject_cast<myravia::OptionsSheet*>(window);
            // Windows other than the options sheet are ignored.
            if (!sheet) return;
            sheetTitle = sheet->windowTitle();
            sheetPage = static_cast<int>(sheet->currentPage());
            sheet->reject();
        });
        dialog.moreButton()->click();
    });
    EXPECT_EQ(dialog.run(), PromptDialog::Result::No);
    EXPECT_EQ(sheetTitle, "Options");
    EXPECT_EQ(sheetPage, static_cast<int>(myravia::OptionsPage::Associations));
    EXPECT_EQ(settings.readInt("Options", "ShowDefaultDialog", -1), 1);
}

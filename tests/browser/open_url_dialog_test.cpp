// The browser's Open URL dialog: what is typed replaces the address shown.
#include "browser/open_url_dialog.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using myravia::OpenUrlDialog;

TEST(OpenUrlDialog, TypingReplacesTheAddressShownAndKeepsTheTypedList) {
    // The first argument is the address shown in the edit field; the list gives the combo's items,
    // two here.
    OpenUrlDialog dialog(QStringLiteral("http://guide.test/page.htm"),
                         {QStringLiteral("http://a.test/"), QStringLiteral("http://b.test/")});
    dialog.show();
    // Waits until the window is exposed, so the key clicks reach the edit field.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* combo = dialog.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(dialog.address(), QStringLiteral("http://guide.test/page.htm"));
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("example.test"));
    // The typed text replaces the whole address; nothing is appended to it.
    EXPECT_EQ(dialog.address(), QStringLiteral("example.test"));
}

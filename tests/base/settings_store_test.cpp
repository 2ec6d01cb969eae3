#include "base/settings_store.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using myravia::SettingsStore;

TEST(SettingsStore, ReadsDefaultsUntilWrittenAndNestsSections) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("tree.ini").toStdString());
    EXPECT_EQ(store.GetProfileInt("Options", "StayOnEnd", 1), 1);
    EXPECT_EQ(store.GetProfileString("Settings", "SkinFolder", ""), "");
    EXPECT_EQ(store.GetProfileString("Settings", "SkinFolder"), "");

    EXPECT_TRUE(store.WriteProfileInt("Player", "Volume", -3));
    EXPECT_TRUE(store.WriteProfileString("Player\\WMP", "Version", "6,4,9"));
    EXPECT_TRUE(store.WriteProfileString("Settings", "SkinFolder", "@home/skins"));
    EXPECT_TRUE(store.WriteProfileString("Settings", "Number", "12"));

    SettingsStore again(dir.filePath("tree.ini").toStdString());
    EXPECT_EQ(again.GetProfileInt("Player", "Volume", 9), -3);
    EXPECT_EQ(again.GetProfileString("Player\\WMP", "Version"), "6,4,9");
    EXPECT_EQ(again.GetProfileString("Settings", "SkinFolder"), "@home/skins");
    EXPECT_EQ(again.GetProfileString("Settings", "Number"), "12");
    // A value that is not a number reads as the default.
    EXPECT_EQ(again.GetProfileInt("Settings", "SkinFolder", 5), 5);
}

TEST(SettingsStore, StartupDefaultsAreWrittenBackButUserChoicesStay) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("tree.ini").toStdString());
    store.writeBackStartupDefaults();
    EXPECT_EQ(store.GetProfileInt("Options", "ShowMoreInfo", -1), 1);
    EXPECT_EQ(store.GetProfileInt("Options", "OpenNewWindow", -1), 0);
    EXPECT_EQ(store.GetProfileInt("Options", "AlwaysOnTop", -1), -1);
    EXPECT_EQ(store.writeBackAlwaysOnTop(), 1);
    EXPECT_EQ(store.GetProfileInt("Options", "AlwaysOnTop", -1), 1);

    store.WriteProfileInt("Options", "ShowMoreInfo", 0);
    store.WriteProfileInt("Options", "OpenNewWindow", 1);
    store.WriteProfileInt("Options", "AlwaysOnTop", 0);
    store.writeBackStartupDefaults();
    EXPECT_EQ(store.GetProfileInt("Options", "ShowMoreInfo", -1), 0);
    EXPECT_EQ(store.GetProfileInt("Options", "OpenNewWindow", -1), 1);
    EXPECT_EQ(store.writeBackAlwaysOnTop(), 0);
    EXPECT_EQ(store.GetProfileInt("Options", "AlwaysOnTop", -1), 0);
}

TEST(SettingsStore, UserTreeLivesUnderTheCompanyAndApplicationNames) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    SettingsStore store;
    store.WriteProfileInt("Options", "ShowMoreInfo", 1);
    EXPECT_EQ(store.fileName(),
              dir.filePath("Vantrel Corporation/Myravia Player.ini").toStdString());
}

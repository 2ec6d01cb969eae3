/*
 * Tests the skin-folder picker. The static canConfirm rule decides whether a folder may be
 * confirmed, and the tests cover that rule, the dialog's OK button and accept behaviour, how the
 * name field resolves typed paths, and how SkinManager::ChangeSkin drives the dialog. A
 * ModalAnswer is given a callback that receives the modal window as a QWidget, checks it and
 * closes it with accept or reject; answered() is then expected to be true. Each filesystem case is
 * built inside a QTemporaryDir, so a test sees only the entries it creates.
 */
#include "base/app_paths.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_catalogue.h"
#include "skin/skin_folder_dialog.h"
#include "skin/skin_progress.h"
#include "support/skin_fixture.h"
#include "support/modal_answer.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using namespace myravia::test;

// canConfirm accepts a folder holding a regular file whose name matches in another case and with a
// suffix. It rejects a folder that only holds a subfolder of that name, an empty folder and an
// empty path. A dialog built on a rejected folder disables OK and refuses accept().
TEST(SkinFolderDialog, OkOnlyForAFolderHoldingADescriptionFile) {
    QTemporaryDir root;
    QDir(root.path()).mkpath(QStringLiteral("good"));
    // mkpath makes this entry a directory, so only its name matches; rejecting it shows that a
    // folder named like the description file does not count.
    QDir(root.path()).mkpath(QStringLiteral("trap/mvplayer.ini"));  // a folder, not a file
    QDir(root.path()).mkpath(QStringLiteral("empty"));
    // Mixed case and a suffix before the extension still count, matching the reader's
    // HoldsSkinDescription cases.
    QFile f(root.path() + QStringLiteral("/good/MvPlayer_Night.INI"));
    // The file is left empty: only its presence is being tested.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(SkinFolderDialog::canConfirm(root.path() + QStringLiteral("/good")));
    EXPECT_FALSE(SkinFolderDialog::canConfirm(root.path() + QStringLiteral("/trap")));
    EXPECT_FALSE(SkinFolderDialog::canConfirm(root.path() + QStringLiteral("/empty")));
    EXPECT_FALSE(SkinFolderDialog::canConfirm(QString()));

    SkinFolderDialog good(nullptr, root.path() + QStringLiteral("/good"));
    EXPECT_EQ(good.windowTitle(), QStringLiteral("Browse for Myravia Player Skins"));
    // OK is examined after show(); ASSERT_NE stops the test before okButton() is dereferenced if
    // it is null.
    good.show();
    ASSERT_NE(good.okButton(), nullptr);
    EXPECT_TRUE(good.okButton()->isEnabled());

    SkinFolderDialog trap(nullptr, root.path() + QStringLiteral("/trap"));
    trap.show();
    ASSERT_NE(trap.okButton(), nullptr);
    EXPECT_FALSE(trap.okButton()->isEnabled());
    // Even when asked directly, the dialog will not confirm it.
    trap.accept();
    // accept() on a folder that cannot be confirmed keeps the dialog open, and its result stays
    // short of Accepted.
    EXPECT_TRUE(trap.isVisible());
    EXPECT_NE(trap.result(), QDialog::Accepted);
    good.accept();
    EXPECT_EQ(good.result(), QDialog::Accepted);
    // selectedFolder returns the path exactly as passed to the constructor.
    EXPECT_EQ(good.selectedFolder(), root.path() + QStringLiteral("/good"));
}

// The picker opens on the skins folder (the one holding the skin in use, with
// that skin selected), takes a typed path, relative or whole, and offers
// Choose whenever the folder it would confirm is a skin.
TEST(SkinFolderDialog, OpensOnTheSkinsFolderAndTakesATypedPath) {
    // The skins folder is the temporary root itself, so every expected path below is built from
    // it.
    QTemporaryDir root;
    const QString skins = root.path();
    // Ember and more/Night get a description file below, while plain and more do not. This makes
    // more a folder that leads to a skin without being one.
    for (const char* folder : {"Ember", "plain", "more/Night"})
        QDir(skins).mkpath(QString::fromLatin1(folder));
    for (const char* ini : {"Ember/mvplayer.ini", "more/Night/mvplayer.ini"}) {
        QFile f(skins + QLatin1Char('/') + QString::fromLatin1(ini));
        // Opening WriteOnly creates an empty file; f is closed when it leaves scope at the end of
        // each iteration.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Nothing chosen yet: the skins folder itself, its first skin selected.
    ModalAnswer fresh([&](QWidget* w) {
        auto* d = qobject_cast<SkinFolderDialog*>(w);
        ASSERT_NE(d, nullptr);
        // With an empty current skin, the dialog lists the skins folder itself rather than
        // entering a skin, and puts Ember in the name field.
        EXPECT_EQ(d->directory().absolutePath(), skins);
        ASSERT_NE(d->nameEdit(), nullptr);
        EXPECT_EQ(d->nameEdit()->text(), QStringLiteral("Ember"));
        EXPECT_TRUE(d->okButton()->isEnabled());
        d->accept();
    });
    // choose takes the current skin and the skins folder as std::string and returns the confirmed
    // folder. Here that is skins + "/Ember", because the callback accepted with Ember selected.
    EXPECT_EQ(SkinFolderDialog::choose(nullptr, "", skins.toStdString()), (skins + "/Ember").toStdString());
    EXPECT_TRUE(fresh.answered());

    // A skin in use: its folder's folder, with the skin selected.
    SkinFolderDialog d(nullptr, skins, QStringLiteral("Ember"));
    d.show();
    // Pending events are processed after show() before the directory and selection are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(d.directory().absolutePath(), skins);
    EXPECT_EQ(d.selectedFolder(), skins + "/Ember");
    ASSERT_NE(d.okButton(), nullptr);
    EXPECT_TRUE(d.okButton()->isEnabled());

    // Each case gives the text typed into the name field, the folder selectedFolder should then
    // report, and whether OK should be enabled.
    const struct {
        QString typed;
        QString folder;
        bool choose;
    } cases[] = {
        {"plain", skins + "/plain", false},
        {"more/Night", skins + "/more/Night", true},
        {skins + "/more/Night/", skins + "/more/Night", true},
        {"nowhere", skins + "/nowhere", false},
        {"", skins, false},
    };
    // Relative text resolves against the dialog's directory, so "plain" gives skins/plain, which
    // exists but holds no description. An absolute path loses its trailing slash. "nowhere" still
    // yields a path but stays unconfirmable, and empty text falls back to the directory itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        d.nameEdit()->setText(c.typed);
        // The button may change state after the text changes, so qWaitFor polls for up to 2000 ms.
        // The EXPECT_EQ after processEvents catches a state that flips back afterwards.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.okButton()->isEnabled() == c.choose; }, 2000));
        QCoreApplication::processEvents();
        EXPECT_EQ(d.okButton()->isEnabled(), c.choose);
        EXPECT_EQ(d.selectedFolder(), c.folder);
    }
    // A typed folder that holds no skin: Choose (or Enter) looks inside it.
    d.nameEdit()->setText(QStringLiteral("more"));
    // "more" exists but holds no skin, so accept navigates into it instead of closing: the dialog
    // stays visible and its directory becomes skins/more.
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.directory().absolutePath(), skins + "/more");
    // Typed text now resolves against skins/more, so "Night" names skins/more/Night, which holds a
    // description file.
    d.nameEdit()->setText(QStringLiteral("Night"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return d.okButton()->isEnabled(); }, 2000));
    d.accept();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.selectedFolder(), skins + "/more/Night");
}

// With the built-in skin in use, "Change Skin..." opens on the skins the
// player comes with, the first of them selected and ready to be chosen.
TEST(SkinFolderDialog, ChangeSkinOpensOnTheSkinsThePlayerComesWith) {
    // The fixture starts on the built-in skin, as the assertion confirms, so ChangeSkin should
    // open on the shipped skins folder that AppPaths::findAsset reports.
    SkinFixture fx;
    ASSERT_TRUE(fx.manager().Reader().UsesProgramFolder());
    const QString skins = QString::fromStdString(AppPaths::findAsset("skins"));
    ASSERT_FALSE(skins.isEmpty());
    ModalAnswer look([&](QWidget* w) {
        auto* d = qobject_cast<SkinFolderDialog*>(w);
        ASSERT_NE(d, nullptr);
        // Both sides go through absolutePath, so the two paths are compared in the same form.
        EXPECT_EQ(d->directory().absolutePath(), QDir(skins).absolutePath());
        EXPECT_TRUE(SkinFolderDialog::canConfirm(d->selectedFolder())) << d->selectedFolder().toStdString();
        EXPECT_TRUE(d->okButton()->isEnabled());
        d->reject();
    });
    // The callback rejects, so ChangeSkin reports false.
    EXPECT_FALSE(fx.manager().ChangeSkin(nullptr));
    EXPECT_TRUE(look.answered());
}

// Accepting the dialog makes ChangeSkin return true, emit ReloadSkin once and store the folder
// under Settings/SkinFolder. Cancelling returns false and emits nothing further.
TEST(SkinFolderDialog, ChangeSkinStoresTheChosenFolder) {
    SkinFixture fx;
    // A description file in the fixture's skin folder lets the dialog confirm it.
    fx.writeIni("[Navigator]\n");
    int reloads = 0;
    QObject::connect(&fx.manager(), &SkinManager::ReloadSkin, [&] { ++reloads; });
    // The reader is switched to fx.skinDir, so the dialog opens there and OK confirms that folder.
    fx.useSkinFolder();
    // Answer the dialog as a user would: OK on the folder it opened in.
    ModalAnswer ok([](QWidget* w) {
        auto* d = qobject_cast<SkinFolderDialog*>(w);
        EXPECT_NE(d, nullptr) << "another window came first";
        // Any other window is closed so the test does not wait on a window nobody answers.
        if (d) d->accept();
        else
            w->close();
    });
    EXPECT_TRUE(fx.manager().ChangeSkin(nullptr));
    EXPECT_TRUE(ok.answered());
    EXPECT_EQ(reloads, 1);
    // A fresh SettingsStore reads settings.ini from disk, showing that the value was written out.
    EXPECT_EQ(SettingsStore(fx.path("settings.ini")).readString("Settings", "SkinFolder"),
              fx.skinDir().toStdString());
    // Cancel leaves everything as it was.
    ModalAnswer cancel([](QWidget* w) {
        auto* d = qobject_cast<SkinFolderDialog*>(w);
        EXPECT_NE(d, nullptr) << "another window came first";
        if (d) d->reject();
        else
            w->close();
    });
    EXPECT_FALSE(fx.manager().ChangeSkin(nullptr));
    EXPECT_TRUE(cancel.answered());
    // A rejected dialog leaves the reload count at the one from the accepted run.
    EXPECT_EQ(reloads, 1);
}

#ifdef MYRAVIA_SECOND_SKIN
// This test is compiled only when MYRAVIA_SECOND_SKIN names a folder. Every catalogue bitmap must
// be present there at the catalogue's width and height, with pixels that differ from the built-in
// resource. Frame and progress-bar details are then checked.
TEST(SecondSkin, EveryBitmapIsFoundAndHasItsSize) {
    const std::string folder = MYRAVIA_SECOND_SKIN;
    ASSERT_TRUE(SkinReader::HoldsSkinDescription(folder));
    SkinFixture fx;
    fx.manager().ApplySkinFolder(folder);
    const SkinReader& reader = fx.manager().Reader();
    for (const auto& b : SkinCatalogue::builtinBitmaps()) {
        // ASSERT stops the loop before ReadFile is handed an empty path.
        ASSERT_FALSE(reader.FindSkinFile(b.file).empty()) << b.file;
        QImage img = SkinBitmap::ReadFile(QString::fromStdString(reader.FindSkinFile(b.file)));
        ASSERT_FALSE(img.isNull()) << b.file;
        // The comparison below converts both images to RGB32, so pixel values decide whether the
        // skin differs, not the storage format.
        EXPECT_EQ(img.size(), QSize(b.width, b.height)) << b.file;
        // It really is another look.
        EXPECT_NE(img.convertToFormat(QImage::Format_RGB32),
                  SkinBitmap::Builtin(b.resource).convertToFormat(QImage::Format_RGB32))
            << b.file;
    }
    const QImage frame = SkinBitmap::ReadFile(QString::fromStdString(reader.FindSkinFile("mv_frame.bmp")));
    // Masking with 0xFFFFFF drops the alpha byte before the colour is compared.
    EXPECT_EQ(frame.pixel(0, 0) & 0xFFFFFF, 0x00FFFFu);
    // FindStretchColumns returns two columns, unpacked here by a structured binding.
    const auto [c1, c2] = SkinProgress::FindStretchColumns(
        SkinBitmap::ReadFile(QString::fromStdString(reader.FindSkinFile("progressbar.bmp"))));
    EXPECT_EQ(c1, 33);
    EXPECT_EQ(c2, 46);
}
#endif

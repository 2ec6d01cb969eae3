// The main window on a real X server with a window manager: what lies above
// what is the manager's to decide, so only a real screen shows it.
#include "app/frame_assembler.h"
#include "base/app_paths.h"
#include "base/settings_store.h"
#include "browser/browser_pane.h"
#include "engines/media_view.h"
#include "support/fake_media_player_control.h"
#include "support/fake_page_view.h"
#include "support/modal_answer.h"
#include "support/skin_fixture.h"
#include "ui/main_frame.h"
#include "ui/player_pane.h"
#include "ui/thumbnail_player_dialog.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::FakePageView;
using myravia::test::ModalAnswer;
using myravia::test::SkinFixture;

namespace {

QRgb ScreenPixel(const QPoint& at) {
    return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixel(0, 0) |
           0xFF000000;
}

// What a window draws at a point of the screen, as it would show if it were on top there.
QRgb OwnPixel(QWidget* window, const QPoint& at) {
    return window->grab().toImage().pixel(window->mapFromGlobal(at)) | 0xFF000000;
}

// The window states the window manager has set on a window (_NET_WM_STATE).
QString WindowStates(QWidget* window) {
    QProcess xprop;
    xprop.start(QStringLiteral(XPROP_PATH),
                {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_NET_WM_STATE")});
    if (!xprop.waitForFinished(10000)) return {};
    return QString::fromLatin1(xprop.readAllStandardOutput());
}

class FrameOnScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "needs an X server";
        AppPaths::overrideRoot(skins.path("data"));
        settings = std::make_unique<SettingsStore>(skins.path("player.ini"));
        frame = std::make_unique<MainFrame>(
            settings.get(),
            [this] {
                auto c = std::make_unique<FakeMediaPlayerControl>();
                control = c.get();
                return c;
            },
            &skins.manager());
        FrameAssembler::Assemble(*frame, settings.get());
        frame->Browser()->setPageViewFactory(
            [](QWidget* owner) { return std::make_unique<FakePageView>(owner); });
        frame->move(100, 100);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }
    void TearDown() override {
        frame.reset();
        AppPaths::overrideRoot({});
    }

    SkinFixture skins;
    std::unique_ptr<SettingsStore> settings;
    FakeMediaPlayerControl* control = nullptr;
    std::unique_ptr<MainFrame> frame;
};

}  // namespace

// With "Always on top" (the default) the window stays above others; full
// screen must still cover it, and it must show again once full screen ends.
TEST_F(FrameOnScreen, FullScreenCoversTheWindowThatStaysOnTop) {
    ASSERT_TRUE(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frame->OpenPath("/media/clip.avi");
    control->RaisePlayState(PlayState::Playing);
    // A point on the window's face, away from the picture.
    const QPoint face = frame->mapToGlobal(QPoint(frame->width() - 30, frame->height() - 12));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(face) == OwnPixel(frame.get(), face); }, 5000));

    bool covered = false;
    bool onWholeScreen = false;
    QString states;
    ModalAnswer fullScreen([&](QWidget* dialog) {
        ASSERT_NE(OwnPixel(dialog, face), OwnPixel(frame.get(), face));
        covered = QTest::qWaitFor([&] { return ScreenPixel(face) == OwnPixel(dialog, face); }, 5000);
        onWholeScreen = dialog->frameGeometry() == dialog->screen()->geometry();
        // Asked of the manager, not left to how it stacks a dialog over its window.
        (void)QTest::qWaitFor([&] { return (states = WindowStates(dialog)).contains("FULLSCREEN"); }, 5000);
        QTest::keyClick(frame->Player()->View(), Qt::Key_Escape);
    });
    frame->RunCommand(FrameCommand::FullScreen);
    ASSERT_TRUE(fullScreen.answered());
    EXPECT_TRUE(covered) << "the window stayed above the full screen";
    EXPECT_TRUE(onWholeScreen);
    EXPECT_TRUE(states.contains("_NET_WM_STATE_FULLSCREEN")) << states.toStdString();
    EXPECT_TRUE(states.contains("_NET_WM_STATE_ABOVE")) << states.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenPixel(face) == OwnPixel(frame.get(), face); }, 5000))
        << "the window did not come back";
}

// A docked browser window stays docked through skin changes, whether the
// window keeps its size or has to grow for the new skin.
TEST_F(FrameOnScreen, ASkinChangeKeepsTheSizeAndTheBrowserDocked) {
    // A skin whose window bitmap is larger than the built-in one.
    QImage big = myravia::test::solid(561, 331, 0xFF203040);
    for (int x = 0; x < 561; ++x) big.setPixel(x, 330, myravia::test::kCyan);
    for (int y = 0; y < 331; ++y) big.setPixel(560, y, myravia::test::kCyan);
    skins.writeBitmap(QStringLiteral("frame.bmp"), big);
    skins.writeIni("[Navigator]\nGraphic=frame.bmp\n");

    BrowserPane* browser = frame->Browser();
    frame->RunCommand(FrameCommand::Browser);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(browser));
    // Docked below the window, left edges together.
    const auto dockedBelow = [&] {
        const QRect f = frame->frameGeometry();
        const QRect b = browser->frameGeometry();
        return browser->state().Docked() && b.top() == f.bottom() + 1 && b.left() == f.left();
    };
    browser->move(frame->frameGeometry().left(), frame->frameGeometry().bottom() + 1);
    ASSERT_TRUE(QTest::qWaitFor(dockedBelow, 5000));

    const struct {
        const char* step;
        std::string folder;  // "" removes the skin
        QSize grownBy;       // the user's growth before the change
    } steps[] = {
        {"a larger skin: the window grows to it", skins.skinDir().toStdString(), {0, 0}},
        {"back to the built-in skin: the size stays", "", {0, 0}},
        {"the second skin on a grown window: the size stays", MYRAVIA_SECOND_SKIN, {120, 80}},
        {"and the larger one again: it grows", skins.skinDir().toStdString(), {0, 0}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.step);
        if (!step.grownBy.isEmpty()) {
            frame->resize(frame->size() + step.grownBy);
            ASSERT_TRUE(QTest::qWaitFor(dockedBelow, 5000));
        }
        const QSize before = frame->size();
        if (step.folder.empty()) skins.manager().RemoveSkin();
        else
            skins.manager().ApplySkinFolder(step.folder);
        const QSize expected = before.expandedTo(frame->NaturalSize());
        EXPECT_TRUE(QTest::qWaitFor([&] { return frame->size() == expected; }, 5000))
            << frame->width() << "x" << frame->height();
        EXPECT_TRUE(QTest::qWaitFor(dockedBelow, 5000))
            << "browser at " << browser->frameGeometry().top() << "," << browser->frameGeometry().left()
            << ", window bottom " << frame->frameGeometry().bottom() << ", docked "
            << browser->state().Docked();
    }
}

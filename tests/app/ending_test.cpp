// A termination signal or the close button ends the player through its
// normal close whatever is open: each case opens a state inside the running
// player (a modal loop, or a clip playing through libmpv), ends the player from
// inside that state's own event loop, and checks that the event loop returns
// with the shutdown saves on disk.
#include "app/player_app.h"
#include "base/app_paths.h"
#include "base/settings_store.h"
#include "engines/engine_widget.h"
#include "engines/media_view.h"
#include "library/library_ids.h"
#include "library/library_store.h"
#include "library/library_tree.h"
#include "library/media_library_pane.h"
#include "options/association_service.h"
#include "platform/mpv_control.h"
#include "support/test_media.h"
#include "support/fake_media_player_control.h"
#include "ui/main_frame.h"
#include "ui/main_frame_adapter.h"
#include "ui/main_window_link.h"
#include "ui/player_pane.h"
#include "ui/thumbnail_player_dialog.h"
#include "ui/ui_ids.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace myravia;
using myravia::test::FakeMediaPlayerControl;
using myravia::test::TestMedia;

namespace {

class AskingAssociations final : public AssociationService {
public:
    void registerHandler() override {}
    bool isDefaultPlayer() override { return false; }
    void makeDefaultPlayer() override { madeDefault = true; }
    void undoAllRegistrations() override {}
    bool isTypeAssociated(std::string_view) override { return false; }
    void associateType(std::string_view) override {}
    void restoreType(std::string_view, bool) override {}
    bool madeDefault = false;
};

// What is open when the signal comes.
bool modalOpen() { return QApplication::activeModalWidget() != nullptr; }
bool popupOpen() { return QApplication::activePopupWidget() != nullptr; }
bool twoModalsOpen() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->isVisible() && w->windowModality() != Qt::NonModal;
    return n >= 2;
}

// The thumbnail or full-screen player, shown with a picture drawn.
ThumbnailPlayerDialog* pictureHolder(bool fullScreen) {
    // A window of its own, or a child of the main window where the window
    // system places top-level windows itself.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<ThumbnailPlayerDialog*>(w);
        if (!dialog || !dialog->isVisible() || dialog->IsFullScreenForm() != fullScreen) continue;
        EngineWidget* engine = dialog->View() ? dialog->View()->CurrentEngineWidget() : nullptr;
        if (engine && engine->isVisible() && dialog->isAncestorOf(engine) && !engine->Picture().isNull())
            return dialog;
    }
    return nullptr;
}
bool thumbnailPlaying() { return pictureHolder(false) && !modalOpen(); }
bool fullScreenPlaying() { return pictureHolder(true) != nullptr; }

// A clip with a picture, long enough to play through every case.
std::string playableClip() {
    static TestMedia media;
    static const std::string clip =
        TestMedia::FfmpegAvailable()
            ? media.Encode("bars.mp4", "-f lavfi -i testsrc=size=320x240:rate=25:duration=60",
                           "-c:v mpeg4 -q:v 6 -pix_fmt yuv420p")
            : std::string();
    return clip;
}

// Plays the clip in the player pane and waits until its picture is drawn.
bool playClip(MainFrame* frame) {
    const std::string clip = playableClip();
    if (clip.empty()) return false;
    frame->OpenPath(clip);
    MediaView* view = frame->Player()->View();
    return QTest::qWaitFor(
        [view] {
            EngineWidget* w = view->CurrentEngineWidget();
            return w && !w->Picture().isNull() && view->GetPlayState() == PlayState::Playing;
        },
        15000);
}

// The library's first-run question comes once the pane is up (in a loop of
// its own): it is dismissed from there.
void dismissLibraryQuestion() {
    auto* poll = new QTimer(qApp);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialog->reject();
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start();
}

// How the player is told to end.
enum class Ending { Signal, CloseButton };

struct Case {
    const char* name;
    int signalNumber;
    // Opens the state from the running event loop; what the state's loop
    // answered goes to answer.
    std::function<void(MainFrame*, std::string& answer)> open;
    std::function<bool()> isOpen;
    bool beforeTheWindow = false;  // the state belongs to start-up
    bool libraryShown = false;     // the library was loaded, so its store is saved
    bool realPlayer = false;       // clips play through libmpv, not a stand-in
    Ending ending = Ending::Signal;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void messageBox(QWidget* owner, std::string& answer) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Myravia"), QStringLiteral("Delete it?"),
                    QMessageBox::Yes | QMessageBox::No, owner);
    const int result = box.exec();
    answer = result == QMessageBox::Yes ? "Yes" : "not Yes";
}

const Case kCases[] = {
    {"message box", SIGTERM, [](MainFrame* frame, std::string& answer) { messageBox(frame, answer); },
     modalOpen},
    // A box of its own (as the upgrade check's errors are) outlives the main
    // window's close unless it is cancelled.
    {"message box without an owner", SIGTERM,
     [](MainFrame*, std::string& answer) { messageBox(nullptr, answer); }, modalOpen},
    {"first-run question of the library", SIGTERM,
     [](MainFrame* frame, std::string&) { frame->RunCommand(FrameCommand::Library); }, modalOpen, false,
     true},
    {"open-location dialog", SIGINT,
     [](MainFrame* frame, std::string&) { frame->RunCommand(FrameCommand::OpenFile); }, modalOpen},
    {"file dialog", SIGHUP,
     [](MainFrame* frame, std::string& answer) {
         QFileDialog dialog(frame, QStringLiteral("Open"));
         dialog.setOption(QFileDialog::DontUseNativeDialog);
         answer = dialog.exec() == QDialog::Accepted ? "Accepted" : "not accepted";
     },
     modalOpen},
    {"context menu", SIGTERM,
     [](MainFrame* frame, std::string& answer) {
         std::unique_ptr<QMenu> menu = frame->BuildContextMenu();
         answer = menu->exec(frame->mapToGlobal(QPoint(20, 20))) ? "an item" : "no item";
     },
     popupOpen},
    {"message box over a dialog", SIGTERM,
     [](MainFrame* frame, std::string& answer) {
         QDialog dialog(frame);
         QTimer::singleShot(0, &dialog, [&dialog, &answer] {
             QMessageBox box(QMessageBox::Question, QStringLiteral("Myravia"), QStringLiteral("Sure?"),
                             QMessageBox::Yes | QMessageBox::No, &dialog);
             answer = box.exec() == QMessageBox::Yes ? "Yes" : "not Yes";
             // What a caller may open next while the process ends.
             QMessageBox next(QMessageBox::Warning, QStringLiteral("Myravia"), QStringLiteral("Next"),
                              QMessageBox::Ok, &dialog);
             next.exec();
         });
         dialog.exec();
     },
     twoModalsOpen},
    {"default-player question at start-up", SIGTERM, nullptr, modalOpen, true},
    // The thumbnail player draws the picture while libmpv plays on; the
    // library's first-run question is dismissed first.
    {"video playing in the thumbnail player", SIGTERM,
     [](MainFrame* frame, std::string& answer) {
         if (!playClip(frame)) {
             answer = "no picture";
             return;
         }
         dismissLibraryQuestion();
         frame->RunCommand(FrameCommand::Library);
     },
     thumbnailPlaying, false, true, true},
    {"video playing in the thumbnail player, close button", 0,
     [](MainFrame* frame, std::string& answer) {
         if (!playClip(frame)) {
             answer = "no picture";
             return;
         }
         dismissLibraryQuestion();
         frame->RunCommand(FrameCommand::Library);
     },
     thumbnailPlaying, false, true, true, Ending::CloseButton},
    {"full screen", SIGTERM,
     [](MainFrame* frame, std::string& answer) {
         if (!playClip(frame)) {
             answer = "no picture";
             return;
         }
         frame->RunCommand(FrameCommand::FullScreen);
     },
     fullScreenPlaying, false, false, true},
};

class EndingTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        AppPaths::overrideRoot(home.filePath("data").toStdString());
        QDir(home.path()).mkpath(QStringLiteral("data"));
        settings = std::make_unique<SettingsStore>(home.filePath("player.ini").toStdString());
        settings->writeString("Options", "UpgradeServer", "");
    }
    void TearDown() override { AppPaths::overrideRoot({}); }

    std::string storePath() const { return AppPaths::dataDir() + "/" + library_ids::kStoreFileName; }

    QTemporaryDir home;
    std::unique_ptr<SettingsStore> settings;
};

TEST_P(EndingTest, SignalEndsThroughTheNormalClose) {
    const Case& c = GetParam();
    PlayerApp::Options options;
    options.settings = *settings;
    options.instanceServerName = home.filePath("player.sock");
    options.cacheFolder = home.filePath("cache").toStdString();
    options.askQuestions = c.beforeTheWindow;
    options.askYesNo = [](const std::string&) { return true; };
    PlayerApp app(CommandLine(std::string()), options);
    auto associations = std::make_unique<AskingAssociations>();
    AskingAssociations* asked = associations.get();
    app.setAssociations(std::move(associations));

    QPointer<MainFrame> frame;
    QRect held;
    std::string answer = "none";
    app.setMainWindowFactory([&](PlayerApp& player, const CommandLine&) {
        WindowsMediaEngine::ControlFactory controls = [] {
            return std::make_unique<FakeMediaPlayerControl>();
        };
        if (c.realPlayer) {
            controls = [] {
                MpvControl::Options mpv;
                mpv.nullAudio = true;
                return std::unique_ptr<MediaPlayerControl>(MpvControl::Create(mpv));
            };
        }
        auto* f = new MainFrame(&player.settings(), controls);
        f->setGeometry(37, 41, f->NaturalSize().width() + 20, f->NaturalSize().height() + 10);
        f->show();
        frame = f;
        held = f->geometry();
        return std::unique_ptr<MainWindowLink>(std::make_unique<MainFrameAdapter>(f));
    });

    // The signal is raised from inside the state's own loop once it is open.
    // The player must end within 2 s of it; 5 s without ending is a hang (the
    // loops are then unwound by hand so that the next case can run).
    bool raised = false;
    bool hung = false;
    QTimer hangGuard;
    hangGuard.setSingleShot(true);
    hangGuard.setInterval(5000);
    QObject::connect(&hangGuard, &QTimer::timeout, [&hung] {
        hung = true;
        for (QWidget* w : QApplication::topLevelWidgets()) w->close();
        QCoreApplication::exit(1);
    });
    QElapsedTimer sinceEnd;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (raised || !c.isOpen()) return;
        raised = true;
        // The window as it is now (playing a clip may have resized it).
        if (frame) held = frame->geometry();
        sinceEnd.start();
        if (c.ending == Ending::CloseButton) frame->RunCommand(FrameCommand::Close);
        else
            ::raise(c.signalNumber);
        hangGuard.start();
    });
    watcher.start();
    if (c.open) {
        QTimer::singleShot(0, [&] {
            if (frame) c.open(frame, answer);
            if (answer == "no picture") QCoreApplication::exit(1);
        });
    }

    QElapsedTimer clock;
    clock.start();
    const int code = app.exec();
    const qint64 elapsed = clock.elapsed();
    std::printf("%s: ended %lld ms after start, %lld ms after it was told to\n", c.name,
                static_cast<long long>(elapsed),
                static_cast<long long>(sinceEnd.isValid() ? sinceEnd.elapsed() : -1));

    EXPECT_TRUE(raised) << "the state never opened";
    EXPECT_FALSE(hung) << "still running 5 s after the signal";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(app.ending(), c.ending == Ending::Signal);
    EXPECT_NE(answer, "no picture");
    EXPECT_NE(answer, "Yes");
    EXPECT_NE(answer, "Accepted");
    EXPECT_NE(answer, "an item");
    EXPECT_FALSE(frame) << "the window was destroyed by the shutdown";
    if (c.beforeTheWindow) {
        EXPECT_FALSE(asked->madeDefault) << "a cancelled question is no Yes";
        EXPECT_EQ(app.endReason(), "signal");
        return;
    }
    // The window settings are those of the window that was open.
    SettingsStore stored(home.filePath("player.ini").toStdString());
    EXPECT_EQ(stored.readInt("Settings", "Left", -1), held.left());
    EXPECT_EQ(stored.readInt("Settings", "Top", -1), held.top());
    EXPECT_EQ(stored.readInt("Settings", "Right", -1), held.left() + held.width());
    EXPECT_EQ(stored.readInt("Settings", "Bottom", -1), held.top() + held.height());
    EXPECT_TRUE(QFile::exists(home.filePath("cache/mvCache.csf"))) << "the cache index was written";
    if (c.libraryShown) {
        LibraryTree tree;
        EXPECT_EQ(LibraryStore::load(tree, storePath()), LibraryStore::LoadStatus::Loaded);
        EXPECT_EQ(stored.readInt(library_ids::kSectionReqSearchDlg, library_ids::kKeyShowDefaultDialog, -1),
                  0)
            << "the question was cancelled, not answered";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryState, EndingTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             std::string name;
                             for (const char* p = param.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

}  // namespace

// Runs the real mvplayer on a virtual X11 screen (Xvfb) and in a headless
// Wayland compositor (weston, software drawing), takes screenshots of the
// whole screen and looks at them: the sample clip's colour bars in the video
// area, the guide's entries drawn by our SWF engine, and no pixel of the
// skin's colour key. The screenshots stay in the build tree for a person to see.
#include "support/player_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        if (done()) return true;
        QThread::msleep(200);
    }
    return done();
}

bool Run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
         const QString& workingDir = {}) {
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty()) p.setWorkingDirectory(workingDir);
    p.start(program, args);
    return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A display server of the test's own, and how the player and the screenshot
// tool reach it.
class Desktop {
public:
    virtual ~Desktop() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(3000)) server_.kill();
            server_.waitForFinished(3000);
        }
    }
    virtual const char* Name() const = 0;
    // Missing programs: the reason; empty when it can run here.
    virtual QString Missing() const = 0;
    virtual bool Start() = 0;
    // What the player is started with to show its windows here.
    virtual void AddTo(QProcessEnvironment& env) const = 0;
    // The whole screen now; null when it could not be taken.
    virtual QImage Screenshot() = 0;

protected:
    QProcess server_;
    QTemporaryDir dir_;
};

class XvfbDesktop final : public Desktop {
public:
    const char* Name() const override { return "x11"; }
    QString Missing() const override {
        for (const char* program : {"Xvfb", "ffmpeg"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return QString::fromLatin1(program) + " is not installed";
        return {};
    }
    bool Start() override {
        // The server picks a free display and writes its number to our pipe.
        server_.start(QStringLiteral("Xvfb"),
                      {"-displayfd", "1", "-screen", "0",
                       QStringLiteral("%1x%2x24").arg(kScreenWidth).arg(kScreenHeight), "-nolisten", "tcp"});
        if (!server_.waitForStarted(5000)) return false;
        QByteArray number;
        WaitUntil(
            [&] {
                server_.waitForReadyRead(100);
                number += server_.readAllStandardOutput();
                return number.contains('\n');
            },
            10000);
        display_ = QString::fromLatin1(":" + number.trimmed());
        return display_.size() > 1;
    }
    void AddTo(QProcessEnvironment& env) const override {
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display_);
        env.remove("WAYLAND_DISPLAY");
    }
    QImage Screenshot() override {
        const QString out = dir_.filePath("shot.png");
        QFile::remove(out);
        if (!Run("ffmpeg",
                 {"-nostdin", "-loglevel", "error", "-y", "-f", "x11grab", "-video_size",
                  QStringLiteral("%1x%2").arg(kScreenWidth).arg(kScreenHeight), "-i", display_, "-frames:v",
                  "1", out},
                 QProcessEnvironment::systemEnvironment()))
            return {};
        return QImage(out);
    }

private:
    QString display_;
};

class WestonDesktop final : public Desktop {
public:
    const char* Name() const override { return "wayland"; }
    QString Missing() const override {
        for (const char* program : {"weston", "weston-screenshooter"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                return QString::fromLatin1(program) + " is not installed";
        return {};
    }
    bool Start() override {
        runtime_ = dir_.filePath("runtime");
        QDir().mkpath(runtime_);
        QFile::setPermissions(runtime_,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime_);
        env.remove("WAYLAND_DISPLAY");
        env.remove("DISPLAY");
        server_.setProcessEnvironment(env);
        server_.setProcessChannelMode(QProcess::MergedChannels);
        // The shell's fades would leave a closed window half drawn in a
        // screenshot (the headless output repaints only on change).
        const QString config = dir_.filePath("weston.ini");
        QFile ini(config);
        if (!ini.open(QIODevice::WriteOnly) ||
            ini.write("[shell]\nanimation=none\nclose-animation=none\nstartup-animation=none\n"
                      "focus-animation=none\n") < 0)
            return false;
        ini.close();
        // No GPU: the headless output drawn by pixman. --debug offers the
        // screenshot protocol to any client. Weston 10 names the renderer
        // with --use-pixman; later ones with --renderer=pixman.
        server_.start(QStringLiteral("weston"),
                      {"--backend=headless-backend.so", PixmanOption(), "--config=" + config,
                       "--socket=" + kSocket, QStringLiteral("--width=%1").arg(kScreenWidth),
                       QStringLiteral("--height=%1").arg(kScreenHeight), "--debug", "--idle-time=0"});
        if (!server_.waitForStarted(5000)) return false;
        return WaitUntil([this] { return QFileInfo::exists(runtime_ + "/" + kSocket); }, 10000) &&
               server_.state() == QProcess::Running;
    }
    void AddTo(QProcessEnvironment& env) const override {
        env.insert("QT_QPA_PLATFORM", "wayland");
        env.insert("WAYLAND_DISPLAY", kSocket);
        env.insert("XDG_RUNTIME_DIR", runtime_);
        env.remove("DISPLAY");
    }
    QImage Screenshot() override {
        // The tool writes a new file named by the time into its working folder.
        const QString shots = dir_.filePath("shots");
        QDir(shots).removeRecursively();
        QDir().mkpath(shots);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime_);
        env.insert("WAYLAND_DISPLAY", kSocket);
        if (!Run("weston-screenshooter", {}, env, shots)) return {};
        const QStringList files = QDir(shots).entryList({"*.png"}, QDir::Files);
        return files.isEmpty() ? QImage() : QImage(QDir(shots).filePath(files.first()));
    }

private:
    static QString PixmanOption() {
        QProcess version;
        version.start(QStringLiteral("weston"), {"--version"});
        version.waitForFinished(5000);
        // "weston 10.0.1"
        const QByteArray text = version.readAllStandardOutput().trimmed();
        const int major = text.mid(text.lastIndexOf(' ') + 1).split('.').value(0).toInt();
        return major >= 11 ? QStringLiteral("--renderer=pixman") : QStringLiteral("--use-pixman");
    }

    inline static const QString kSocket = QStringLiteral("myravia-test");
    QString runtime_;
};

// Colours by channel: high above 170, low below 90, anything else unnamed.
enum class Bar { None, Red, Green, Yellow, Blue, Magenta, Cyan };
Bar BarOf(QRgb c) {
    const bool r = qRed(c) > 170, g = qGreen(c) > 170, b = qBlue(c) > 170;
    const bool lr = qRed(c) < 90, lg = qGreen(c) < 90, lb = qBlue(c) < 90;
    if (r && lg && lb) return Bar::Red;
    if (lr && g && lb) return Bar::Green;
    if (r && g && lb) return Bar::Yellow;
    if (lr && lg && b) return Bar::Blue;
    if (r && lg && b) return Bar::Magenta;
    if (lr && g && b) return Bar::Cyan;
    return Bar::None;
}

// The test picture's six bars, left to right, each at least 15 pixels wide
// on one row of the screen.
bool ColourBarsShown(const QImage& shot) {
    const std::vector<Bar> order = {Bar::Red, Bar::Green, Bar::Yellow, Bar::Blue, Bar::Magenta, Bar::Cyan};
    for (int y = 0; y < shot.height(); ++y) {
        std::size_t next = 0;
        int run = 0;
        Bar current = Bar::None;
        for (int x = 0; x < shot.width() && next < order.size(); ++x) {
            const Bar bar = BarOf(shot.pixel(x, y));
            run = bar == current ? run + 1 : 1;
            current = bar;
            if (bar == order[next] && run == 15) ++next;
        }
        if (next == order.size()) return true;
    }
    return false;
}

// The guide's entries each start with a round blue icon, one under the other
// at equal steps: some column of the screen crosses four such icons of one
// height. That height is given; 0 when no column does.
int GuideIconHeight(const QImage& shot) {
    auto iconBlue = [](QRgb c) {
        return qBlue(c) > 190 && qGreen(c) > 110 && qGreen(c) < 185 && qRed(c) < 100;
    };
    struct Run {
        int start;
        int length;
    };
    int best = 0;
    for (int x = 0; x < shot.width(); ++x) {
        std::vector<Run> runs;
        int run = 0;
        for (int y = 0; y <= shot.height(); ++y) {
            if (y < shot.height() && iconBlue(shot.pixel(x, y))) {
                ++run;
                continue;
            }
            if (run >= 12) runs.push_back({y - run, run});
            run = 0;
        }
        for (std::size_t i = 0; i + 3 < runs.size(); ++i) {
            const int step = runs[i + 1].start - runs[i].start;
            bool even = true;
            for (std::size_t k = i; k < i + 3; ++k) {
                even = even && std::abs(runs[k + 1].start - runs[k].start - step) <= 3 &&
                       std::abs(runs[k + 1].length - runs[i].length) <= 4;
            }
            if (even) best = std::max(best, runs[i].length);
        }
    }
    return best;
}
bool GuideEntriesShown(const QImage& shot) { return GuideIconHeight(shot) > 0; }

// The start's splash (its title is bright green) lies over the window for two
// seconds; sizes are measured once it has gone, fading included.
bool SplashGone(const QImage& shot) {
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            // Any green tint: a compositor fades a closing window out.
            if (c.green() - std::max(c.red(), c.blue()) > 20) return false;
        }
    return true;
}
bool GuideShownAlone(const QImage& shot) { return SplashGone(shot) && GuideEntriesShown(shot); }

int ColourKeyPixels(const QImage& shot) {
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) n += (shot.pixel(x, y) & 0xFFFFFFu) == 0x00FFFFu;
    return n;
}

struct Look {
    const char* name;
    std::function<bool(const QImage&)> shown;
};

class DesktopLookTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        QDir().mkpath(home.FilePath("config/Vantrel Corporation"));
        // Nobody answers questions: no default-player question, no upgrade check.
        QFile ini(home.FilePath("config/Vantrel Corporation/Myravia Player.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Options]\nShowDefaultDialog=0\nUpgradeServer=\n");
        ini.close();
        if (QByteArray(GetParam()) == "wayland") desktop = std::make_unique<WestonDesktop>();
        else
            desktop = std::make_unique<XvfbDesktop>();
        const QString missing = desktop->Missing();
        if (!missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
        ASSERT_TRUE(desktop->Start()) << "the " << desktop->Name() << " display server did not start";
        QDir().mkpath(QStringLiteral(MYRAVIA_SCREENSHOT_DIR));
    }
    void TearDown() override {
        if (player && player->state() != QProcess::NotRunning) {
            player->kill();
            player->waitForFinished(3000);
        }
    }

    void StartPlayer(const QStringList& args, const QString& scale = {}) {
        QProcessEnvironment env = home.Environment();
        env.remove("QT_SCALE_FACTOR");
        if (!scale.isEmpty()) env.insert("QT_SCALE_FACTOR", scale);
        desktop->AddTo(env);
        player = std::make_unique<QProcess>();
        player->setProcessEnvironment(env);
        player->setProcessChannelMode(QProcess::MergedChannels);
        player->start(QStringLiteral(MVPLAYER_PATH), args);
        ASSERT_TRUE(player->waitForStarted(5000));
    }

    // Screenshots until the look shows (or 20 s pass); the last one is kept.
    QImage WaitFor(const Look& look) {
        QImage shot;
        WaitUntil(
            [&] {
                shot = desktop->Screenshot();
                return !shot.isNull() && look.shown(shot);
            },
            20000);
        const QString path = QStringLiteral("%1/%2-%3.png")
                                 .arg(QStringLiteral(MYRAVIA_SCREENSHOT_DIR), desktop->Name(), look.name);
        if (!shot.isNull()) shot.save(path);
        std::printf("%s: %s\n", look.name, qPrintable(path));
        return shot;
    }

    myravia::test::PlayerHome home;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<QProcess> player;
};

TEST_P(DesktopLookTest, TheGuideIsDrawnWithoutTheColourKey) {
    StartPlayer({});
    const QImage shot = WaitFor({"guide", GuideEntriesShown});
    ASSERT_FALSE(shot.isNull()) << "no screenshot";
    EXPECT_TRUE(GuideEntriesShown(shot)) << "the guide's entries are not on the screen";
    EXPECT_EQ(ColourKeyPixels(shot), 0) << "the skin's colour key shows";
    EXPECT_FALSE(ColourBarsShown(shot)) << "the bars test sees bars where there are none";
    player->readAll();
}

// A HiDPI screen: the same guide at twice the size, its outline still cut.
TEST_P(DesktopLookTest, AtScaleTwoTheWindowsAreTwiceTheSize) {
    StartPlayer({});
    const QImage single = WaitFor({"guide-scale-1", GuideShownAlone});
    player->kill();
    player->waitForFinished(5000);
    StartPlayer({}, QStringLiteral("2"));
    const QImage twice = WaitFor({"guide-scale-2", GuideShownAlone});
    ASSERT_FALSE(single.isNull() || twice.isNull()) << "no screenshot";
    const int h1 = GuideIconHeight(single);
    const int h2 = GuideIconHeight(twice);
    ASSERT_GT(h1, 0) << "no guide at scale 1";
    ASSERT_GT(h2, 0) << "no guide at scale 2";
    EXPECT_NEAR(double(h2) / h1, 2.0, 0.2) << "icons " << h1 << " and " << h2 << " pixels high";
    EXPECT_EQ(ColourKeyPixels(twice), 0) << "the skin's colour key shows";
}

TEST_P(DesktopLookTest, TheSampleClipsBarsAreSeen) {
    StartPlayer({QStringLiteral(MYRAVIA_SAMPLE_CLIP)});
    const QImage shot = WaitFor({"sample-clip", ColourBarsShown});
    ASSERT_FALSE(shot.isNull()) << "no screenshot";
    EXPECT_TRUE(ColourBarsShown(shot))
        << "the clip's colour bars are not on the screen: " << player->readAll().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopLookTest, ::testing::Values("x11", "wayland"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace

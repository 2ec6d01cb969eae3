// The real player on a real X server (Xvfb): the icon its window gives the
// task bar, read back from the window's own property.
#include "base/settings_store.h"

#include "support/player_home.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace myravia;

namespace {

// One picture of a window's _NET_WM_ICON.
struct IconPicture {
    // Width and height as read from the property; WindowIcon keeps a picture only when both are
    // positive.
    int width = 0;
    int height = 0;
    // Holds width*height entries, row after row, so the pixel at row y and column x is at index
    // y*width + x.
    std::vector<quint32> pixels;  // 0xAARRGGBB
};

// The pictures of the icon of the window titled "Myravia Player"; none while there is no such window.
std::vector<IconPicture> WindowIcon() {
    QProcess xprop;
    // Prints _NET_WM_ICON as 32-bit numbers, all of them after one '=' and separated by commas,
    // for the window found by that name.
    xprop.start(QStringLiteral("xprop"),
                {"-name", "Myravia Player", "-f", "_NET_WM_ICON", "32c", "=$0+", "_NET_WM_ICON"});
    // A timeout or a non-zero exit, for example while no window has that name yet, gives an empty
    // result, which StartAndReadIcon takes as "not yet" and asks again.
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0) return {};
    const QString text = QString::fromLatin1(xprop.readAllStandardOutput());
    // The numbers start after the first '='; what comes before it is the property's name.
    const int equals = text.indexOf('=');
    if (equals < 0) return {};
    std::vector<quint32> numbers;
    for (const QString& part : text.mid(equals + 1).split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint32 n = part.trimmed().toUInt(&ok);
        // One part that is not an unsigned number throws the whole read away rather than returning
        // part of it.
        if (!ok) return {};
        numbers.push_back(n);
    }
    std::vector<IconPicture> pictures;
    // The numbers are pictures laid end to end, each as width, height, then width*height pixels; a
    // 32×32 picture takes 2 + 1024 = 1026 numbers.
    for (std::size_t at = 0; at + 2 <= numbers.size();) {
        IconPicture p;
        p.width = static_cast<int>(numbers[at]);
        p.height = static_cast<int>(numbers[at + 1]);
        const std::size_t count = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height);
        // A size that is not positive, or a picture cut short, ends the reading, and the pictures
        // already read are kept.
        if (p.width <= 0 || p.height <= 0 || at + 2 + count > numbers.size()) break;
        p.pixels.assign(numbers.begin() + static_cast<long>(at) + 2,
                        numbers.begin() + static_cast<long>(at + 2 + count));
        pictures.push_back(std::move(p));
        at += 2 + count;
    }
    return pictures;
}

class PlayerScreen : public ::testing::Test {
protected:
    // The setting is written into the home's own settings file before any player starts, so the
    // started player reads it.
    void SetUp() override {
        ASSERT_TRUE(home.IsValid());
        env = home.Environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        SettingsStore settings(home.FilePath("config/Vantrel Corporation/Myravia Player.ini").toStdString());
        settings.writeInt("Options", "ShowDefaultDialog", 0);
    }
    void TearDown() override {
        // TearDown may run twice, once from a test and again from gtest; once the player is
        // NotRunning the second call does nothing.
        if (player.state() != QProcess::NotRunning) {
            player.terminate();
            // The player is asked to end first, killed if it is still there after five seconds,
            // then waited for so it is reaped.
            if (!player.waitForFinished(5000)) player.kill();
            player.waitForFinished(3000);
        }
    }
    // The user's own asset folder, where "mvplayer.ico" is looked for first.
    QString DataFolder() const { return home.FilePath("data/Vantrel Corporation/Myravia Player"); }

    std::vector<IconPicture> StartAndReadIcon() {
        player.setProcessEnvironment(env);
        player.setProcessChannelMode(QProcess::MergedChannels);
        player.start(QStringLiteral(MVPLAYER_PATH), QStringList());
        EXPECT_TRUE(player.waitForStarted(5000));
        std::vector<IconPicture> icon;
        // Polls for up to 30 seconds; the assignment inside the lambda keeps the last read, and on
        // failure the player's merged output is printed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !(icon = WindowIcon()).empty(); }, 30000))
            << player.readAll().toStdString();
        return icon;
    }

    myravia::test::PlayerHome home;
    QProcessEnvironment env;
    QProcess player;
};

}  // namespace

TEST_F(PlayerScreen, TheWindowShowsTheProgramsIcon) {
    const std::vector<IconPicture> icon = StartAndReadIcon();
    ASSERT_FALSE(icon.empty());
    // The icon compiled in: drawn at the task bar's sizes, opaque in its middle.
    bool large = false;
    for (const IconPicture& p : icon) {
        // Only pictures at least 32 wide are checked; smaller ones are skipped.
        if (p.width < 32) continue;
        large = true;
        // For a 48×48 picture this is 24*48 + 24 = 1176; the top byte is the alpha, and 0xFF means
        // fully opaque.
        const quint32 middle = p.pixels[static_cast<std::size_t>(p.height / 2 * p.width + p.width / 2)];
        EXPECT_EQ(middle >> 24, 0xFFu) << p.width;
    }
    EXPECT_TRUE(large);
}

TEST_F(PlayerScreen, AnIconFileOfTheUsersComesFirstAndABrokenOneIsPassedOver) {
    QDir().mkpath(DataFolder());
    const QString file = QDir(DataFolder()).filePath("mvplayer.ico");
    // A 32×32 ARGB picture filled with the opaque colour (0, 200, 0), so each of its pixels reads
    // back as 0xFF00C800, since 200 is 0xC8.
    QImage green(32, 32, QImage::Format_ARGB32);
    green.fill(QColor(0, 200, 0));
    ASSERT_TRUE(green.save(file, "ICO"));
    std::vector<IconPicture> icon = StartAndReadIcon();
    ASSERT_FALSE(icon.empty());
    // Every picture, at every size, must start with the user's green.
    for (const IconPicture& p : icon) EXPECT_EQ(p.pixels.front(), 0xFF00C800u) << p.width;
    // The first player is stopped so that xprop, which finds the window by name, reads the second
    // player's window.
    TearDown();

    // Not an icon at all: the program's own.
    QFile broken(file);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("this is not an icon");
    broken.close();
    icon = StartAndReadIcon();
    ASSERT_FALSE(icon.empty());
    bool notGreen = false;
    // At least one picture that is not green is enough to show that the broken file was passed
    // over.
    for (const IconPicture& p : icon) notGreen = notGreen || p.pixels.front() != 0xFF00C800u;
    EXPECT_TRUE(notGreen);
}

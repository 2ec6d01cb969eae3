// The channel a second start hands its path through: the hand-over itself,
// its blocks, where the socket lives, and that neither end talks to a
// process of another user.
#include "app/single_instance.h"
#include "base/command_line.h"
#include "support/foreign_listener.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using myravia::CommandLine;
using myravia::SingleInstance;
using myravia::test::ForeignListener;
namespace fs = std::filesystem;

namespace {

// The sender waits for the receiver's answer, so it runs beside this event loop.
bool send(const QString& name, const std::string& payload, std::string* error = nullptr) {
    std::atomic<int> result{-1};
    std::thread t([&] { result = SingleInstance(name).handOver(payload, error) ? 1 : 0; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return result != -1; }, 5000));
    t.join();
    return result == 1;
}

// A scratch folder others may look into, as the machine's temporary folder.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/single-instance-XXXXXX";
        if (::mkdtemp(pattern)) path_ = pattern;
        ::chmod(path_.c_str(), 0755);
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

bool isRoot() { return ::geteuid() == 0; }

}  // namespace

TEST(SingleInstance, SecondStartHandsOverToTheFirst) {
    QTemporaryDir dir;
    const QString name = QDir(dir.path()).filePath("player.socket");
    SingleInstance second(name);
    std::string error;
    EXPECT_FALSE(second.handOver("nobody.mp4", &error));  // no player runs
    EXPECT_FALSE(second.isRunning());

    SingleInstance first(name);
    std::vector<QString> received;
    QObject::connect(&first, &SingleInstance::pathReceived, [&](const QString& p) { received.push_back(p); });
    ASSERT_TRUE(first.listen());
    EXPECT_TRUE(second.isRunning());
    SingleInstance third(name);
    EXPECT_FALSE(third.listen());  // the name is taken by a live player

    ASSERT_TRUE(send(name, "\"/media/My Clip.mp4\""));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], "/media/My Clip.mp4");
    ASSERT_TRUE(send(name, ""));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1], "");
    EXPECT_FALSE(second.handOver(std::string(4097, 'a'), &error));
    EXPECT_NE(error.find("too long"), std::string::npos);
    EXPECT_TRUE(send(name, std::string(4096, 'a')));
    EXPECT_EQ(received.back().size(), 4096);
}

TEST(SingleInstance, HandOverBlocksAreChecked) {
    std::string payload;
    EXPECT_TRUE(SingleInstance::decode(SingleInstance::encode("/a b.mp3"), payload));
    EXPECT_EQ(payload, "/a b.mp3");
    QByteArray badTag = SingleInstance::encode("x");
    badTag[0] = 1;
    QByteArray noTerminator = SingleInstance::encode("xy");
    noTerminator[noTerminator.size() - 1] = 'z';
    QByteArray shortBody = SingleInstance::encode("xyz").chopped(1);
    QByteArray huge = SingleInstance::encode("x");
    huge[4] = '\xff';
    huge[5] = '\xff';
    for (const QByteArray& bad : {badTag, noTerminator, shortBody, huge, QByteArray("abc")})
        EXPECT_FALSE(SingleInstance::decode(bad, payload));
    // Text after an embedded zero is not part of the path.
    EXPECT_TRUE(SingleInstance::decode(SingleInstance::encode(std::string("/a\0/etc", 7)), payload));
    EXPECT_EQ(payload, "/a");
}

// Names with quotes and blanks of their own reach the running player whole,
// from the arguments a second start was given; quotes around a name go.
TEST(SingleInstance, NamesWithQuotesAndBlanksArriveWhole) {
    QTemporaryDir dir;
    const std::string media = dir.filePath("media").toStdString();
    fs::create_directories(media);
    for (const char* file : {"a\"b.mp4", "\"quoted\".mp4", "x \"y z\".mp4", "my clip.mp4"})
        std::ofstream(media + "/" + file) << "clip";
    const QString name = QDir(dir.path()).filePath("player.socket");
    SingleInstance player(name);
    std::vector<std::string> received;
    QObject::connect(&player, &SingleInstance::pathReceived,
                     [&](const QString& p) { received.push_back(p.toStdString()); });
    ASSERT_TRUE(player.listen());

    struct Case {
        std::vector<std::string> args;
        std::string received;
    };
    const Case cases[] = {
        {{media + "/a\"b.mp4"}, media + "/a\"b.mp4"},
        {{"/Play", media + "/a\"b.mp4"}, media + "/a\"b.mp4"},
        {{media + "/\"quoted\".mp4"}, media + "/\"quoted\".mp4"},
        {{"/Play", media + "/x \"y z\".mp4"}, media + "/x \"y z\".mp4"},
        {{media + "/x \"y z\".mp4"}, media + "/x \"y z\".mp4"},
        {{media + "/my clip.mp4"}, media + "/my clip.mp4"},
        {{"\"" + media + "/my clip.mp4\""}, media + "/my clip.mp4"},
        {{"/Play", "\"" + media + "/my clip.mp4\""}, media + "/my clip.mp4"},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::fromArguments(c.args);
        ASSERT_TRUE(send(name, line.handOverPayload())) << line.text();
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.back(), c.received) << line.text();
        received.clear();
    }
}

namespace {

// The environment the runtime folder is chosen from, pointed into a scratch
// folder, and given back afterwards.
class DefaultSocketTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(name);
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ASSERT_FALSE(scratch_.path().empty());
        tmp_ = scratch_.path() / "tmp";
        fs::create_directories(tmp_);
        ::chmod(tmp_.c_str(), 01777);
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("TMPDIR", tmp_.c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (scratch_.path() / "cache").c_str(), 1);
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name, value->c_str(), 1);
            } else {
                ::unsetenv(name);
            }
        }
    }
    fs::path ourName() const { return tmp_ / ("myravia-" + std::to_string(::geteuid())); }
    static std::string socketFile() { return "myravia-player-" + std::to_string(::geteuid()) + ".sock"; }

    ScratchFolder scratch_;
    fs::path tmp_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_mode : 0;
}

}  // namespace

// Without the desktop's folder the socket sits in a folder made for the user
// alone, and a player listens and takes hand-overs there.
TEST_F(DefaultSocketTest, WithoutTheDesktopsFolderTheSocketIsInAPrivateOne) {
    const QString name = SingleInstance::defaultServerName();
    EXPECT_EQ(name.toStdString(), (ourName() / socketFile()).string());
    EXPECT_EQ(modeOf(ourName()) & 07777, 0700u);
    EXPECT_TRUE(S_ISDIR(modeOf(ourName())));

    SingleInstance player;
    std::vector<std::string> received;
    QObject::connect(&player, &SingleInstance::pathReceived,
                     [&](const QString& p) { received.push_back(p.toStdString()); });
    ASSERT_TRUE(player.listen());
    EXPECT_TRUE(S_ISSOCK(modeOf(ourName() / socketFile())));
    EXPECT_TRUE(SingleInstance().isRunning());
    ASSERT_TRUE(send({}, "/media/clip.mp4"));
    EXPECT_EQ(received, std::vector<std::string>{"/media/clip.mp4"});
}

// Someone else made our name in the shared folder first, open to all, and
// listens in it under the socket's name, answering "taken": the player uses
// a private folder of its own and the listener hears nothing.
TEST_F(DefaultSocketTest, ANameTakenInTheSharedFolderIsPassedOver) {
    ASSERT_EQ(::mkdir(ourName().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(ourName().c_str(), 0777), 0);
    std::optional<ForeignListener> listener;
    if (isRoot()) {
        listener.emplace((ourName() / socketFile()).string());
        ASSERT_TRUE(listener->listening());
    }
    const QString name = SingleInstance::defaultServerName();
    ASSERT_FALSE(name.isEmpty());
    EXPECT_FALSE(name.startsWith(QString::fromStdString(ourName().string())));
    const fs::path folder = fs::path(name.toStdString()).parent_path();
    EXPECT_EQ(modeOf(folder) & 07777, 0700u);

    SingleInstance player;
    std::vector<std::string> received;
    QObject::connect(&player, &SingleInstance::pathReceived,
                     [&](const QString& p) { received.push_back(p.toStdString()); });
    ASSERT_TRUE(player.listen());
    ASSERT_TRUE(send({}, "/media/secret.mp4"));
    EXPECT_EQ(received, std::vector<std::string>{"/media/secret.mp4"});
    EXPECT_EQ(modeOf(ourName()) & 07777, 0777u) << "what was in the way is left alone";
    if (listener) {
        EXPECT_EQ(listener->connectionsSoFar(), std::vector<long>{});
    }
}

// A second start that finds another user's process on the socket's name
// neither takes it for a running player nor writes the path to it.
TEST(SingleInstancePeers, AListenerOfAnotherUserGetsNothing) {
    if (!isRoot()) GTEST_SKIP() << "becoming another user needs root";
    ScratchFolder scratch;
    const fs::path folder = scratch.path() / "theirs";
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::chown(folder.c_str(), ForeignListener::kUser, ForeignListener::kUser), 0);
    const std::string path = (folder / "player.socket").string();
    ForeignListener listener(path);
    ASSERT_TRUE(listener.listening());

    const SingleInstance second(QString::fromStdString(path));
    EXPECT_FALSE(second.isRunning());
    std::string error;
    EXPECT_FALSE(second.handOver("/home/me/private/clip.mp4", &error));
    EXPECT_NE(error.find("another user"), std::string::npos) << error;
    // Both connected (that is how they learn whose it is); neither wrote a byte.
    EXPECT_EQ(listener.connectionsSoFar(), (std::vector<long>{0, 0}));
}

// A running player reads nothing from another user's process, even where
// the socket's mode would let that process in; its own user still gets through.
TEST(SingleInstancePeers, AClientOfAnotherUserIsNotRead) {
    if (!isRoot()) GTEST_SKIP() << "becoming another user needs root";
    ScratchFolder scratch;
    const std::string path = (scratch.path() / "player.socket").string();
    SingleInstance player(QString::fromStdString(path));
    std::vector<std::string> received;
    QObject::connect(&player, &SingleInstance::pathReceived,
                     [&](const QString& p) { received.push_back(p.toStdString()); });
    ASSERT_TRUE(player.listen());
    ASSERT_EQ(::chmod(path.c_str(), 0777), 0);

    // The other user's side: connect, send a whole block, and say how many
    // bytes of answer came back (-1: could not connect).
    const QByteArray block = SingleInstance::encode("/their/clip.mp4");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    int report[2];
    ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        int answered = -1;
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::setgroups(0, nullptr) == 0 && ::setgid(ForeignListener::kUser) == 0 &&
            ::setuid(ForeignListener::kUser) == 0 && s >= 0 &&
            ::connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
            ::send(s, block.constData(), static_cast<size_t>(block.size()), MSG_NOSIGNAL) == block.size()) {
            char answer;
            answered = ::read(s, &answer, 1) > 0 ? 1 : 0;
        }
        [[maybe_unused]] const ssize_t told = ::write(report[1], &answered, sizeof answered);
        ::_exit(0);
    }
    ::close(report[1]);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            pollfd p{report[0], POLLIN, 0};
            return ::poll(&p, 1, 0) > 0;
        },
        10000));
    int answered = -2;
    EXPECT_EQ(::read(report[0], &answered, sizeof answered), static_cast<ssize_t>(sizeof answered));
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(answered, 0) << "connected, and got neither an answer nor a hearing";
    EXPECT_TRUE(received.empty());

    ASSERT_TRUE(send(QString::fromStdString(path), "/mine/clip.mp4"));
    EXPECT_EQ(received, std::vector<std::string>{"/mine/clip.mp4"});
}

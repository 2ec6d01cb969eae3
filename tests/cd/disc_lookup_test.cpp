// The disc lookup against a CD database on the loopback: the three answers,
// the choice among several discs, failures shown in the "CDDB" box, hostile
// replies, the kept records, "Edit/View CD" and "More Info".
#include "cd/disc_id.h"
#include "cd/disc_lookup.h"
#include "cd/cddb_disc_database.h"
#include "support/fake_cddb_server.h"
#include "support/modal_sequence.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <fstream>
#include <memory>

namespace myravia {
namespace {

using test::FakeCddbServer;
using test::ModalSequence;

// Each modal widget answered must be a QDialog; the cast is not checked.
void accept(QWidget* w) { static_cast<QDialog*>(w)->accept(); }
void reject(QWidget* w) { static_cast<QDialog*>(w)->reject(); }

// Holds what the lookup's callback delivered and whether it ran.
struct Answer {
    bool called = false;
    std::vector<TrackRecord> records;
};

const DiscToc kDisc{{150, 15000, 30000}, 45000, "/dev/cdrom"};  // id 08025603, 600 s
// Matches kDisc's starts, so records built on it fit the disc's table.
const std::vector<int> kOffsets{150, 15000, 30000};

// A "200" reply names one exact match: category, disc id, then "artist / title".
QByteArray exactQuery() { return "200 rock 08025603 The Hollow Pines / Night Songs\r\n"; }

QByteArray nightSongs(const std::vector<QByteArray>& titles = {"Morning", "Noon", "Evening"},
                      const QByteArray& genre = "Indie Rock") {
    return FakeCddbServer::record("rock", "08025603", "The Hollow Pines / Night Songs", genre, titles,
                                  kOffsets, 600);
}

class DiscLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(server_.ok());
        settings_ =
            std::make_unique<SettingsStore>(dir_.filePath(QStringLiteral("settings.ini")).toStdString());
        // Every lookup goes to the loopback server unless a test writes another address.
        settings_->writeString("Options", "CddbServer", server_.address());
    }

    // The database factory builds a client that greets with version "9.8.7" and gives up after the
    // timeout. The connected hook reads online_, and each edit bumps edits_.
    DiscLookup::Hooks hooks(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        DiscLookup::Hooks h;
        h.connected = [this] { return online_; };
        h.cacheFolder = cacheFolder();
        h.database = [timeout](const CddbServer& s) -> std::unique_ptr<DiscDatabase> {
            return std::make_unique<CddbDiscDatabase>(s, "9.8.7", timeout);
        };
        h.discEdited = [this] { ++edits_; };
        return h;
    }
    std::string cacheFolder() const { return dir_.filePath(QStringLiteral("Discs")).toStdString(); }

    Answer lookUp(DiscLookup& lookup, const DiscToc& toc = kDisc, int trackCount = 3) {
        // The answer lives in a shared_ptr held by the callback, so a callback that comes after
        // this call returns still writes to live memory.
        auto answer = std::make_shared<Answer>();
        lookup.lookUpDisc(toc, trackCount, [answer](std::vector<TrackRecord> records) {
            answer->called = true;
            answer->records = std::move(records);
        });
        // The list never hears back from inside the call.
        EXPECT_FALSE(answer->called);
        // Waits up to 15 s while processing events, which lets the worker's answer reach the
        // callback.
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer->called; }, 15000));
        return *answer;
    }

    QTemporaryDir dir_;
    FakeCddbServer server_;
    std::unique_ptr<SettingsStore> settings_;
    bool online_ = true;
    int edits_ = 0;
};

// prepare is ready only when online and the address is an http URL without spaces. With the key
// absent, the default service counts as ready; an empty address, another scheme or a space is
// refused.
TEST_F(DiscLookupTest, PrepareNeedsAConnectionAndAServer) {
    struct Case {
        bool online;
        const char* server;  // nullptr: not set
        bool ready;
    } cases[] = {
        {true, nullptr, true},  // the default public service
        {true, "http://127.0.0.1:8880/~cddb/cddb.cgi", true},
        {false, "http://127.0.0.1:8880/~cddb/cddb.cgi", false},
        {true, "", false},
        {true, "cddbp://127.0.0.1:8880", false},
        {true, "http://127.0.0.1/cgi bin", false},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh settings file, removed at the end of the loop.
        SettingsStore settings(dir_.filePath(QStringLiteral("prepare.ini")).toStdString());
        if (c.server) settings.writeString("Options", "CddbServer", c.server);
        else
            settings.writeString("Options", "Other", "x");
        online_ = c.online;
        DiscLookup lookup(settings, hooks());
        EXPECT_EQ(lookup.prepare(), c.ready) << (c.server ? c.server : "(default)") << " online " << c.online;
        QFile::remove(dir_.filePath(QStringLiteral("prepare.ini")));
    }
}

TEST_F(DiscLookupTest, OneMatchFillsEveryTrackAndIsAskedOnce) {
    server_.answerQuery(exactQuery());
    // The record knows five tracks; the disc's table has three.
    server_.answerRead(FakeCddbServer::record(
        "rock", "08025603", "The Hollow Pines / Night Songs", "Indie Rock",
        {"Morning", "Noon", "Evening", "Ghost Four", "Ghost Five"}, {150, 15000, 30000, 40000, 42000}, 600));
    DiscLookup lookup(*settings_, hooks());
    // A ModalSequence with no answers records any box that shows, so none.seen() must stay empty.
    ModalSequence none({});
    const Answer a = lookUp(lookup);
    ASSERT_EQ(a.records.size(), 3u) << (none.seen().empty() ? "" : none.seen()[0].text.toStdString());
    const char* titles[] = {"Morning", "Noon", "Evening"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(a.records[i].album, "Night Songs");
        EXPECT_EQ(a.records[i].artist, "The Hollow Pines");
        EXPECT_EQ(a.records[i].genre, "Indie Rock");
        EXPECT_EQ(a.records[i].title, titles[i]);
    }
    EXPECT_TRUE(none.seen().empty());
    ASSERT_EQ(server_.commands().size(), 2u);
    // The query carries the database's id, the frame offsets and whole seconds.
    EXPECT_EQ(QString::fromStdString(server_.commands()[0]).simplified(),
              "cddb query 08025603 3 150 15000 30000 600");
    EXPECT_EQ(server_.commands()[1], "cddb read rock 08025603");
    // The greeting names the program, not whoever runs it.
    for (const std::string& hello : server_.hellos()) {
        EXPECT_NE(hello.find("Myravia 9.8.7"), std::string::npos) << hello;
        const QByteArray login = qgetenv("USER");
        if (!login.isEmpty() && login != "anonymous" && login != "localhost") {
            EXPECT_EQ(hello.find(login.toStdString()), std::string::npos) << hello;
        }
    }
    // A full record is kept under the cache folder as the id's text plus ".disc".
    EXPECT_TRUE(QFile::exists(QString::fromStdString(cacheFolder() + "/08025603.disc")));

    // Asked again, even by a new lookup object, the kept answer serves.
    DiscLookup again(*settings_, hooks());
    const Answer b = lookUp(again);
    // The new lookup object shares the cache folder, so no command is sent.
    EXPECT_EQ(server_.commands().size(), 2u);
    ASSERT_EQ(b.records.size(), 3u);
    EXPECT_EQ(b.records[2].title, "Evening");
}

TEST_F(DiscLookupTest, AMissingGenreOrArtistIsUnknown) {
    server_.answerQuery(exactQuery());
    // A title line without " / " names the album only.
    server_.answerRead(FakeCddbServer::record("rock", "08025603", "Untitled Album", "",
                                              {"First", "Second", "Third"}, kOffsets, 600));
    DiscLookup lookup(*settings_, hooks());
    const Answer a = lookUp(lookup);
    ASSERT_EQ(a.records.size(), 3u);
    // An empty genre becomes "Unknown".
    EXPECT_EQ(a.records[0].genre, "Unknown");
    EXPECT_EQ(a.records[0].album, "Untitled Album");
    EXPECT_EQ(a.records[2].title, "Third");
}

TEST_F(DiscLookupTest, ARecordMissingTitlesIsUsedButNotKept) {
    // Cut off after the second title: the third is missing.
    QByteArray cut = nightSongs();
    // Truncating at "TTITLE2=" leaves the third title missing. The other case has an empty second
    // title, and each gap gets the plain "TrackNN" name.
    cut.truncate(cut.indexOf("TTITLE2="));
    for (const QByteArray& read : {cut, nightSongs({"Morning", "", "Evening"})}) {
        server_.answerQuery(exactQuery());
        server_.answerRead(read);
        const std::size_t before = server_.commands().size();
        DiscLookup lookup(*settings_, hooks());
        const Answer a = lookUp(lookup);
        ASSERT_EQ(a.records.size(), 3u);
        EXPECT_EQ(a.records[0].title, "Morning");
        EXPECT_EQ(a.records[1].title, read == cut ? "Noon" : "Track02");
        EXPECT_EQ(a.records[2].title, read == cut ? "Track03" : "Evening");
        // Nothing is kept, so every case asks with both a query and a read.
        EXPECT_EQ(server_.commands().size(), before + 2);
        EXPECT_FALSE(QFile::exists(QString::fromStdString(cacheFolder() + "/08025603.disc")));
    }
}

TEST_F(DiscLookupTest, SeveralMatchesLetTheUserChoose) {
    for (const char* code : {"210", "211"}) {
        SCOPED_TRACE(code);
        // The kept record is removed, so each code goes to the server.
        QDir(QString::fromStdString(cacheFolder())).removeRecursively();
        server_.answerQuery(QByteArray(code) +
                            " Found matches, list follows (until terminating `.')\r\n"
                            "rock 08025603 The Hollow Pines / Night Songs\r\n"
                            "jazz 08025603 Dana Reed Trio / Blue Hours\r\n.\r\n");
        server_.answerRead(FakeCddbServer::record("jazz", "08025603", "Dana Reed Trio / Blue Hours", "Jazz",
                                                  {"Dusk", "Smoke", "Rain"}, kOffsets, 600));
        const std::size_t before = server_.commands().size();
        DiscLookup lookup(*settings_, hooks());
        QStringList offered;
        // The list widget named "matches" shows each match as "artist / title (category)". Picking
        // row 1 makes the read ask for category jazz.
        ModalSequence answers({[&offered](QWidget* w) {
            auto* list = w->findChild<QListWidget*>(QStringLiteral("matches"));
            for (int i = 0; i < list->count(); ++i) offered << list->item(i)->text();
            list->setCurrentRow(1);
            accept(w);
        }});
        const Answer a = lookUp(lookup);
        EXPECT_EQ(offered, QStringList({QStringLiteral("The Hollow Pines / Night Songs (rock)"),
                                        QStringLiteral("Dana Reed Trio / Blue Hours (jazz)")}));
        ASSERT_EQ(a.records.size(), 3u);
        EXPECT_EQ(a.records[0].album, "Blue Hours");
        EXPECT_EQ(a.records[0].artist, "Dana Reed Trio");
        EXPECT_EQ(a.records[1].title, "Smoke");
        ASSERT_EQ(server_.commands().size(), before + 2);
        EXPECT_EQ(server_.commands().back(), "cddb read jazz 08025603");
    }
}

TEST_F(DiscLookupTest, ClosingTheChoiceSaysNoDiscWasSelected) {
    server_.answerQuery(
        "210 Found exact matches, list follows (until terminating `.')\r\n"
        "rock 08025603 A / B\r\nmisc 08025603 C / D\r\n.\r\n");
    DiscLookup lookup(*settings_, hooks());
    // Closing the list brings the "CDDB" box, which the second answer accepts; no read is sent and
    // nothing is kept.
    ModalSequence answers({reject, accept});
    const Answer a = lookUp(lookup);
    EXPECT_TRUE(a.records.empty());
    ASSERT_EQ(answers.seen().size(), 2u);
    EXPECT_EQ(answers.seen()[1].title, "CDDB");
    EXPECT_EQ(answers.seen()[1].text, "No matched disc selected.");
    EXPECT_EQ(server_.commands().size(), 1u);  // nothing read
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cacheFolder() + "/08025603.disc")));
}

// The list reads the disc each time its folder shows: the user is asked to
// choose once per disc, and that answer (a match, or none) stands for the
// later reads until another disc is looked up.
TEST_F(DiscLookupTest, TheChoiceAmongMatchesIsAskedOncePerDisc) {
    const QByteArray several =
        "211 Found inexact matches, list follows (until terminating `.')\r\n"
        "rock 08025603 The Hollow Pines / Night Songs\r\n"
        "jazz 08025603 Dana Reed Trio / Blue Hours\r\n.\r\n";
    server_.answerQuery(several);
    // Titles missing: the record is not kept, so every read asks the database again.
    server_.answerRead(FakeCddbServer::record("jazz", "08025603", "Dana Reed Trio / Blue Hours", "Jazz",
                                              {"Dusk", "", "Rain"}, kOffsets, 600));
    // Counts the commands that begin with "cddb read".
    auto countReads = [this] {
        std::size_t n = 0;
        for (const std::string& c : server_.commands()) n += c.rfind("cddb read", 0) == 0;
        return n;
    };
    struct Case {
        const char* what;
        bool choose;
    } cases[] = {{"closed without a choice", false}, {"the second disc chosen", true}};
    // The other disc's starts and lead-out give a different id from kDisc.
    const DiscToc other{{150, 20000}, 40000, "/dev/cdrom"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiscLookup lookup(*settings_, hooks());
        {
            // The first answer closes or uses the list. The second accepts the "No matched disc
            // selected." box that follows a closed list.
            ModalSequence answers({[&c](QWidget* w) {
                                       auto* list = w->findChild<QListWidget*>(QStringLiteral("matches"));
                                       if (!c.choose) return reject(w);
                                       list->setCurrentRow(1);
                                       accept(w);
                                   },
                                   accept});
            const std::size_t readsBefore = countReads();
            const Answer first = lookUp(lookup);
            const std::size_t seenAfterFirst = answers.seen().size();
            EXPECT_EQ(seenAfterFirst, c.choose ? 1u : 2u);  // the list, and "No matched disc selected."
            for (int again = 0; again < 2; ++again) {
                const Answer later = lookUp(lookup);
                EXPECT_EQ(answers.seen().size(), seenAfterFirst) << "asked again on read " << again;
                ASSERT_EQ(later.records.size(), first.records.size());
                if (c.choose) {
                    EXPECT_EQ(later.records[2].title, "Rain");
                }
            }
            // A chosen match is read again from the database; none chosen, nothing is read.
            EXPECT_EQ(countReads() - readsBefore, c.choose ? 3u : 0u);
            if (c.choose) {
                ASSERT_EQ(first.records.size(), 3u);
                EXPECT_EQ(first.records[0].artist, "Dana Reed Trio");
            } else {
                EXPECT_TRUE(first.records.empty());
            }
        }
        // Another disc is asked about; back to the first, the user is asked again.
        ModalSequence next({reject, accept, reject, accept});
        lookUp(lookup, other, 2);
        lookUp(lookup);
        ASSERT_EQ(next.seen().size(), 4u);
        EXPECT_EQ(next.seen()[3].text, "No matched disc selected.");
    }
}

TEST_F(DiscLookupTest, AnUnknownDiscKeepsPlainNamesQuietly) {
    // A "202" reply ends with no records and no box, and leaves no artist page.
    server_.answerQuery("202 No match for disc ID 08025603.\r\n");
    DiscLookup lookup(*settings_, hooks());
    ModalSequence none({});
    const Answer a = lookUp(lookup);
    EXPECT_TRUE(a.records.empty());
    EXPECT_TRUE(none.seen().empty());
    EXPECT_FALSE(lookup.hasArtistPage());
}

TEST_F(DiscLookupTest, FailuresAreShownInTheCddbBox) {
    // Every case must end in one "CDDB" box whose text starts "CDDB Error (", with nothing kept.
    // The query and read cases spoil the database's reply; the raw cases spoil the HTTP answer
    // itself.
    struct Case {
        const char* name;
        QByteArray query;
        QByteArray read;
        QByteArray raw;
    } cases[] = {
        {"garbage answer", "this is not CDDB\r\n", "", ""},
        {"server error", "500 Internal server error\r\n", "", ""},
        {"denied", "409 No handshake\r\n", "", ""},
        {"record cut short", exactQuery(), nightSongs().left(120), ""},
        {"record of garbage", exactQuery(), "210 rock 08025603 entry follows\r\n\x01\x02\xff\r\n", ""},
        {"not HTTP", "", "", "SSH-2.0-OpenSSH\r\n"},
        {"HTTP error", "", "", "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"},
        {"empty answer", "", "", "HTTP/1.0 200 OK\r\n\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.answerQuery(c.query);
        server_.answerRead(c.read);
        server_.answerRaw(c.raw);
        DiscLookup lookup(*settings_, hooks());
        ModalSequence answers({accept});
        const Answer a = lookUp(lookup);
        EXPECT_TRUE(a.records.empty());
        ASSERT_EQ(answers.seen().size(), 1u);
        EXPECT_EQ(answers.seen()[0].title, "CDDB");
        EXPECT_TRUE(answers.seen()[0].text.startsWith(QStringLiteral("CDDB Error (")))
            << answers.seen()[0].text.toStdString();
        EXPECT_FALSE(QFile::exists(QString::fromStdString(cacheFolder() + "/08025603.disc")));
    }
}

// The list reads the disc again each time it shows the Audio CD folder: a
// database that keeps failing is shown once for the disc, and again only
// for a disc looked up after another one.
TEST_F(DiscLookupTest, AFailingDatabaseIsShownOncePerDisc) {
    const DiscToc other{{150, 20000}, 40000, "/dev/cdrom"};
    ASSERT_NE(DiscId::text(other), DiscId::text(kDisc));
    // A port bound on the loopback and then closed gives an address where nobody listens.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(closed.serverPort()) + "/~cddb/cddb.cgi";
    closed.close();
    struct Case {
        const char* name;
        std::string server;  // empty: the fake database, answering an error
    } cases[] = {{"server error", ""}, {"nobody listening", unreachable}};
    // Each lookup in turn and the boxes shown once it has answered.
    const std::vector<std::pair<const DiscToc*, std::size_t>> steps = {
        {&kDisc, 1}, {&kDisc, 1}, {&kDisc, 1}, {&other, 2}, {&other, 2}, {&kDisc, 3}, {&kDisc, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.answerQuery("500 Internal server error\r\n");
        settings_->writeString("Options", "CddbServer", c.server.empty() ? server_.address() : c.server);
        DiscLookup lookup(*settings_, hooks());
        // Enough answers for the at most three boxes the steps can show.
        ModalSequence answers({accept, accept, accept});
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const Answer a =
                lookUp(lookup, *steps[i].first, static_cast<int>(steps[i].first->trackOffsets.size()));
            EXPECT_TRUE(a.records.empty());
            EXPECT_EQ(answers.seen().size(), steps[i].second) << "after lookup " << i + 1;
        }
        for (const ModalSequence::Seen& seen : answers.seen()) {
            EXPECT_EQ(seen.title, "CDDB");
            EXPECT_TRUE(seen.text.startsWith(QStringLiteral("CDDB Error ("))) << seen.text.toStdString();
        }
    }
}

// A disc taken out while its lookup still waits: its failure is no news for
// the disc now in the drive.
TEST_F(DiscLookupTest, TheFailureOfADiscAnotherLookupReplacedIsNotShown) {
    const DiscToc other{{150, 20000}, 40000, "/dev/cdrom"};
    // The other disc's record is kept beforehand, so its lookup is answered from the cache without
    // the server.
    ASSERT_TRUE(DiscCache(cacheFolder())
                    .save({other, {"rock", DiscId::text(other), "Other", "Band", "", {"A", "B"}}, false}));
    server_.stall();
    // A 1 s timeout makes the stalled first lookup give up soon after it starts.
    DiscLookup lookup(*settings_, hooks(std::chrono::seconds(1)));
    ModalSequence answers({});
    bool firstAnswered = false;
    lookup.lookUpDisc(kDisc, 3, [&firstAnswered](std::vector<TrackRecord>) { firstAnswered = true; });
    // Once the server has a command, the first lookup is in flight.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server_.commands().empty(); }, 5000));
    const Answer kept = lookUp(lookup, other, 2);
    ASSERT_EQ(kept.records.size(), 2u);
    // The first lookup still calls back after its timeout, yet shows no box.
    ASSERT_TRUE(QTest::qWaitFor([&firstAnswered] { return firstAnswered; }, 15000));
    EXPECT_TRUE(answers.seen().empty());
}

TEST_F(DiscLookupTest, AStalledServerEndsTheLookupWithAMessage) {
    server_.stall();
    DiscLookup lookup(*settings_, hooks(std::chrono::seconds(1)));
    ModalSequence answers({accept});
    Answer a;
    lookup.lookUpDisc(kDisc, 3, [&a](std::vector<TrackRecord> records) {
        a.called = true;
        a.records = std::move(records);
    });
    // The server lives on this thread: it sees the question only because
    // the lookup waits elsewhere.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server_.commands().empty(); }, 5000));
    // Before the 1 s timeout passes, no answer has come.
    EXPECT_FALSE(a.called);
    ASSERT_TRUE(QTest::qWaitFor([&a] { return a.called; }, 15000));
    EXPECT_TRUE(a.records.empty());
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_TRUE(answers.seen()[0].text.startsWith(QStringLiteral("CDDB Error (")))
        << answers.seen()[0].text.toStdString();
}

// One title line after another without end: the lookup stops reading at the
// client's limit and says so, instead of holding an answer that only grows.
TEST_F(DiscLookupTest, ARecordWithoutEndEndsTheLookupWithAMessage) {
    server_.answerQuery(exactQuery());
    // The server sends the record up to its first title, then repeats one 60-byte title line with
    // no end.
    server_.answerReadWithoutEnd(nightSongs().left(nightSongs().indexOf("TTITLE0=")),
                                 "TTITLE0=" + QByteArray(60, 'y') + "\r\n");
    DiscLookup lookup(*settings_, hooks());
    ModalSequence answers({accept});
    const Answer a = lookUp(lookup);
    EXPECT_TRUE(a.records.empty());
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].text, "CDDB Error (2): internal buffer too small");
    // The client reads at least kMaxAnswerBytes before it gives up.
    EXPECT_GE(server_.endlessBytesSent(), static_cast<qint64>(CddbClient::kMaxAnswerBytes));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cacheFolder() + "/08025603.disc")));
}

TEST_F(DiscLookupTest, ALookupEndedWithItsOwnerNeverAnswers) {
    server_.stall();
    bool called = false;
    {
        // The lookup is destroyed while its worker still waits on the stalled server.
        DiscLookup lookup(*settings_, hooks(std::chrono::seconds(1)));
        lookup.lookUpDisc(kDisc, 3, [&called](std::vector<TrackRecord>) { called = true; });
    }
    // The worker gives up after its time-out and finds nobody to tell.
    QTest::qWait(2500);
    EXPECT_FALSE(called);
}

TEST_F(DiscLookupTest, HostileRecordsGiveBoundedCleanTitles) {
    // Ten thousand titles and starts, far more than the disc's three tracks.
    std::vector<QByteArray> tenThousand;
    std::vector<int> manyOffsets;
    for (int i = 0; i < 10000; ++i) {
        tenThousand.push_back("Title " + QByteArray::number(i));
        manyOffsets.push_back(150 + i * 10);
    }
    // One 100000-byte value serves as both the first title and the genre.
    const QByteArray huge(100000, 'x');
    QByteArray continued;  // one title sent as 300 continuation lines
    for (int i = 0; i < 300; ++i) continued += "TTITLE1=" + QByteArray(200, 'y') + "\r\n";
    QByteArray withContinuation = nightSongs({"One", "Two", "Three"});
    withContinuation.replace("TTITLE1=Two\r\n", continued);
    struct Case {
        const char* name;
        QByteArray read;
        std::string firstTitleStart;
        bool plainNameWillDo;  // bytes that are no text at all may leave the plain name
    } cases[] = {
        {"ten thousand tracks",
         FakeCddbServer::record("rock", "08025603", "A / B", "G", tenThousand, manyOffsets, 600), "Title 0",
         false},
        {"overlong line", nightSongs({huge, "Two", "Three"}, huge), "xxxx", false},
        {"continued title", withContinuation, "One", false},
        {"invalid UTF-8", nightSongs({"\xff\xfe\xfd", "Caf\xc3", "\xed\xa0\x80 low"}, "\xc0\xaf"),
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(QString::fromStdString(cacheFolder())).removeRecursively();
        server_.answerQuery(exactQuery());
        server_.answerRead(c.read);
        DiscLookup lookup(*settings_, hooks());
        ModalSequence answers({accept});
        const Answer a = lookUp(lookup);
        ASSERT_EQ(a.records.size(), 3u);
        EXPECT_TRUE(answers.seen().empty());
        EXPECT_TRUE(a.records[0].title.rfind(c.firstTitleStart, 0) == 0 ||
                    (c.plainNameWillDo && a.records[0].title == "Track01"))
            << a.records[0].title;
        if (c.read == withContinuation) {
            // Continuation lines of one key join into one title, cut to exactly kMaxTextBytes.
            EXPECT_EQ(a.records[1].title, std::string(CddbClient::kMaxTextBytes, 'y'));
        }
        for (const TrackRecord& r : a.records) {
            for (const std::string* text : {&r.album, &r.artist, &r.genre, &r.title}) {
                EXPECT_LE(text->size(), CddbClient::kMaxTextBytes);
                EXPECT_FALSE(text->empty());
                // Decoding and encoding again changes any bytes that are not valid UTF-8, so
                // equality shows the text is valid.
                EXPECT_EQ(QString::fromUtf8(*text).toUtf8().toStdString(), *text) << "not UTF-8: " << *text;
            }
        }
    }
}

// A database that answers what it is told, for the answers no server gives.
class ScriptedDatabase : public DiscDatabase {
public:
    explicit ScriptedDatabase(DiscQueryResult result) : result_(std::move(result)) {}
    // Reports success with the scripted result; a read is not expected, and one would fail.
    bool lookUp(const DiscToc&, DiscQueryResult& result, CddbError&) override {
        result = result_;
        return true;
    }
    bool read(const DiscToc&, const CddbMatch&, CddbDisc&, CddbError& error) override {
        error = {1, "not expected"};
        return false;
    }

private:
    DiscQueryResult result_;
};

TEST_F(DiscLookupTest, AnAnswerOutsideTheThreeIsReported) {
    DiscLookup::Hooks h = hooks();
    DiscQueryResult odd;
    // 7 lies outside the three answers a query can give.
    odd.answer = static_cast<DiscAnswer>(7);
    h.database = [odd](const CddbServer&) { return std::make_unique<ScriptedDatabase>(odd); };
    DiscLookup lookup(*settings_, h);
    ModalSequence answers({accept});
    const Answer a = lookUp(lookup);
    EXPECT_TRUE(a.records.empty());
    ASSERT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].title, "CDDB");
    EXPECT_EQ(answers.seen()[0].text, "Unexpected return from LookupMediaByToc.");
}

TEST_F(DiscLookupTest, ADamagedKeptRecordIsAskedAgainAndReplaced) {
    QDir().mkpath(QString::fromStdString(cacheFolder()));
    {
        std::ofstream out(cacheFolder() + "/08025603.disc", std::ios::binary);
        // The kept file has a bad byte, a control byte and no end line, so it is refused.
        out << "Myravia disc 1\ntoc 150 15000 30000 45000\nalbum \xff\ntrack Stale\x01";
    }
    server_.answerQuery(exactQuery());
    server_.answerRead(nightSongs());
    DiscLookup lookup(*settings_, hooks());
    const Answer a = lookUp(lookup);
    ASSERT_EQ(a.records.size(), 3u);
    EXPECT_EQ(a.records[0].title, "Morning");
    // Query and read were sent, and the new record replaced the damaged file.
    EXPECT_EQ(server_.commands().size(), 2u);
    const auto kept = DiscCache(cacheFolder()).load(kDisc);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->disc.title, "Night Songs");
}

TEST_F(DiscLookupTest, EditedTitlesComeBackOnTheNextLookup) {
    server_.answerQuery(exactQuery());
    server_.answerRead(nightSongs());
    DiscLookup lookup(*settings_, hooks());
    lookUp(lookup);
    // Editing is possible once a lookup has found the disc.
    ASSERT_TRUE(lookup.canEditDisc());
    QString shownAlbum;
    ModalSequence answers({[&shownAlbum](QWidget* w) {
        // The "Edit/View CD" dialog holds line edits named "album", "artist" and "trackN", filled
        // from the record.
        auto* album = w->findChild<QLineEdit*>(QStringLiteral("album"));
        shownAlbum = album->text();
        album->setText(QStringLiteral("Night Songs (Remastered)"));
        w->findChild<QLineEdit*>(QStringLiteral("track2"))->setText(QStringLiteral("High Noon"));
        w->findChild<QLineEdit*>(QStringLiteral("track3"))->clear();
        accept(w);
    }});
    lookup.editDisc();
    EXPECT_EQ(answers.seen().size(), 1u);
    EXPECT_EQ(answers.seen()[0].title, "Edit/View CD");
    EXPECT_EQ(shownAlbum, "Night Songs");
    // An accepted edit calls the discEdited hook once.
    EXPECT_EQ(edits_, 1);

    DiscLookup next(*settings_, hooks());
    const Answer a = lookUp(next);
    // The next lookup reads the edited record from the cache and sends no command.
    EXPECT_EQ(server_.commands().size(), 2u);
    ASSERT_EQ(a.records.size(), 3u);
    EXPECT_EQ(a.records[0].album, "Night Songs (Remastered)");
    EXPECT_EQ(a.records[0].title, "Morning");
    EXPECT_EQ(a.records[1].title, "High Noon");
    // The cleared third title falls back to its plain name.
    EXPECT_EQ(a.records[2].title, "Track03");
}

TEST_F(DiscLookupTest, CancelledEditKeepsTheRecordAndAnUnknownDiscCanBeNamed) {
    server_.answerQuery("202 No match for disc ID 08025603.\r\n");
    DiscLookup lookup(*settings_, hooks());
    // Before any lookup there is no disc to edit, and editDisc opens nothing.
    EXPECT_FALSE(lookup.canEditDisc());
    {
        ModalSequence none({});
        lookup.editDisc();  // no disc yet: nothing opens
        EXPECT_TRUE(none.seen().empty());
    }
    lookUp(lookup);
    {
        ModalSequence cancel({reject});
        lookup.editDisc();
        // Cancelling the edit calls no hook and keeps nothing.
        EXPECT_EQ(cancel.seen().size(), 1u);
    }
    EXPECT_EQ(edits_, 0);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(cacheFolder() + "/08025603.disc")));
    {
        ModalSequence name({[](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("artist"))->setText(QStringLiteral("Home Tapes"));
            w->findChild<QLineEdit*>(QStringLiteral("track1"))->setText(QStringLiteral("Kitchen"));
            accept(w);
        }});
        lookup.editDisc();
    }
    EXPECT_EQ(edits_, 1);
    const Answer a = lookUp(lookup);
    // After the unknown disc is named, its record serves from the cache, so the single query stays
    // the only command.
    EXPECT_EQ(server_.commands().size(), 1u);
    ASSERT_EQ(a.records.size(), 3u);
    EXPECT_EQ(a.records[0].title, "Kitchen");
    EXPECT_EQ(a.records[0].artist, "Home Tapes");
    EXPECT_EQ(a.records[1].title, "Track02");
}

TEST_F(DiscLookupTest, MoreInfoOpensTheArtistPageInABigEnoughBrowser) {
    server_.answerQuery(exactQuery());
    server_.answerRead(FakeCddbServer::record("rock", "08025603", "AC/DC & Friends / Live", "",
                                              {"a", "b", "c"}, kOffsets, 600));
    QWidget pane;
    std::vector<std::string> opened;
    int shown = 0;
    DiscLookup::Hooks h = hooks();
    // The hook returns the pane, which showMoreInfo then sizes; openAddress records each address
    // opened.
    h.showBrowserPane = [&] {
        ++shown;
        return &pane;
    };
    h.openAddress = [&opened](const std::string& address) { opened.push_back(address); };
    DiscLookup lookup(*settings_, h);

    struct Case {
        QSize before;
        QSize after;
    } sizes[] = {
        {{300, 200}, {511, 376}},
        {{800, 200}, {800, 376}},
        {{511, 376}, {511, 376}},
        {{900, 700}, {900, 700}},
    };
    // Without a disc the pane is still brought up and sized, but shows nothing new.
    pane.setGeometry(40, 50, 300, 200);
    lookup.showMoreInfo();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(opened.empty());

    lookUp(lookup);
    for (const Case& c : sizes) {
        // Each size starts from a window brought back from maximized.
        pane.showMaximized();
        pane.showNormal();
        pane.setGeometry(QRect(QPoint(40, 50), c.before));
        const QPoint at = pane.pos();
        lookup.showMoreInfo();
        EXPECT_EQ(pane.size(), c.after);
        EXPECT_EQ(pane.pos(), at);
        EXPECT_FALSE(pane.isMaximized());
    }
    // Each of the four calls made with a disc opens one page. The artist from the title line is
    // percent-encoded, with '/', '&' and spaces escaped.
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0],
              "https://musicbrainz.org/search?query=AC%2FDC%20%26%20Friends&type=artist&method=indexed");

    // A track start shows it unless "ShowMoreInfo" is 0.
    lookup.trackStarted();
    EXPECT_EQ(opened.size(), 5u);
    settings_->writeInt("Options", "ShowMoreInfo", 0);
    // With "ShowMoreInfo" set to 0, a track start opens nothing.
    lookup.trackStarted();
    EXPECT_EQ(opened.size(), 5u);
}

TEST_F(DiscLookupTest, ATableNoDiscCanHaveAnswersEmptyWithoutAsking) {
    DiscLookup lookup(*settings_, hooks());
    // An empty table, starts out of order and a track count of zero each answer empty without a
    // command sent.
    EXPECT_TRUE(lookUp(lookup, DiscToc{{}, 0, {}}).records.empty());
    EXPECT_TRUE(lookUp(lookup, DiscToc{{150, 100}, 45000, {}}).records.empty());
    EXPECT_TRUE(lookUp(lookup, kDisc, 0).records.empty());
    EXPECT_TRUE(server_.commands().empty());
}

}  // namespace
}  // namespace myravia

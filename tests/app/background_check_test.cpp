/*
 * Tests BackgroundCheck against a scripted Environment that logs each call in order and returns
 * preset answers. The first test runs a table of cases and compares both the log and the
 * connection flag in SharedState. The second shows that once SharedState is exiting, whether that
 * happens during the query or before the run, nothing after the query takes place.
 */
#include "app/background_check.h"
#include "base/shared_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace myravia;

namespace {

// Records what the check does, in order, and answers as told.
class ScriptedEnvironment : public BackgroundCheck::Environment {
public:
    bool connected = true;
    std::string answer;
    // Returned as the notify setting; 0 is the case where no notice is shown.
    int notify = 1;
    bool noticeYes = true;
    bool questionYes = true;
    // When set, the query marks the process as exiting partway through a run.
    std::shared_ptr<SharedState> exitDuringQuery;
    std::vector<std::string> log;

    bool isConnected() override { return connected; }
    UpgradeDecision::Result query(const std::string& version, const std::string& code, int mode) override {
        log.push_back("query " + version + " " + code + " " + std::to_string(mode));
        if (exitDuringQuery) exitDuringQuery->setExiting();
        // The latest version is always "2.0"; only the answer varies between cases.
        return {answer, "2.0"};
    }
    int showUpgradeNotifySetting() override { return notify; }
    bool showUpgradeNotice() override {
        log.push_back("notice");
        return noticeYes;
    }
    bool askYesNo(const std::string& text, bool) override {
        log.push_back("ask " + text);
        return questionYes;
    }
    void openAddress(const std::string& a) override { log.push_back("open " + a); }
    void postCloseMainWindow() override { log.push_back("close"); }
};

}  // namespace

TEST(BackgroundCheck, ActsOnTheAnswerInOrder) {
    // The expected questions are built from BackgroundCheck's own constants, so a wording change
    // does not break these cases.
    const std::string exitQ = std::string("ask ") + BackgroundCheck::kExitQuestion;
    const std::string unknownQ = std::string("ask ") + BackgroundCheck::kUnknownQuestion;
    struct Case {
        const char* what;
        std::string answer;
        int notify;
        bool noticeYes, questionYes, connected;
        std::vector<std::string> want;
        bool connectedAfter;
    };
    // Every run is expected to ask about version 1.0 in mode 1, with the code that BackgroundCheck
    // itself supplies.
    const std::string q = "query 1.0 Quorvix 1";
    // The table treats "Unknown" and "uNKNOWN" alike, and only a yes to that question leaves the
    // shared state disconnected; an off-line machine is never queried.
    const Case cases[] = {
        {"no upgrade", "", 1, true, true, true, {q}, true},
        {"upgrade, exit",
         "http://dl.example/up",
         1,
         true,
         true,
         true,
         {q, "notice", exitQ, "open http://dl.example/up", "close"},
         true},
        {"upgrade, stay",
         "http://dl.example/up",
         1,
         true,
         false,
         true,
         {q, "notice", exitQ, "open http://dl.example/up"},
         true},
        {"upgrade declined", "http://dl.example/up", 1, false, true, true, {q, "notice"}, true},
        {"notice switched off", "http://dl.example/up", 0, true, true, true, {q}, true},
        {"server silent, continue", "Unknown", 1, true, true, true, {q, unknownQ}, false},
        {"server silent in other case, quit", "uNKNOWN", 1, true, false, true, {q, unknownQ, "close"}, true},
        {"off line", "http://dl.example/up", 1, true, true, false, {}, true},
    };
    for (const Case& c : cases) {
        // Fresh state and environment for each case, so no log or flag carries over.
        auto shared = std::make_shared<SharedState>();
        auto env = std::make_shared<ScriptedEnvironment>();
        env->answer = c.answer;
        env->notify = c.notify;
        env->noticeYes = c.noticeYes;
        env->questionYes = c.questionYes;
        env->connected = c.connected;
        // run works synchronously, so the log is complete when it returns.
        BackgroundCheck(shared, env, "1.0").run();
        EXPECT_EQ(env->log, c.want) << c.what;
        EXPECT_EQ(shared->isConnected(), c.connectedAfter) << c.what;
    }
}

TEST(BackgroundCheck, ShowsNothingOnceTheProcessIsExiting) {
    // Both an upgrade answer and "Unknown" stop right after the query.
    for (const char* answer : {"http://dl.example/up", "Unknown"}) {
        auto shared = std::make_shared<SharedState>();
        auto env = std::make_shared<ScriptedEnvironment>();
        env->answer = answer;
        env->exitDuringQuery = shared;
        BackgroundCheck(shared, env, "1.0").run();
        EXPECT_EQ(env->log, std::vector<std::string>{"query 1.0 Quorvix 1"}) << answer;
    }
    // Already exiting before run: not even the query happens.
    auto shared = std::make_shared<SharedState>();
    shared->setExiting();
    auto env = std::make_shared<ScriptedEnvironment>();
    BackgroundCheck(shared, env, "1.0").run();
    EXPECT_TRUE(env->log.empty());
}

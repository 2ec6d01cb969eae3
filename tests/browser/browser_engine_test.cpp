// The browser window with the real web engine module on a loopback server.
#include "browser/browser_pane.h"
#include "browser/page_view.h"
#include "browser/web_view_loader.h"
#include "support/skin_fixture.h"
#include "support/local_http_server.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;
using myravia::test::LocalHttpServer;
using myravia::test::SkinFixture;

TEST(BrowserEngine, AClickedMediaLinkGoesToThePlayerAndThePageStays) {
    // The test needs the real module; without it there is nothing to load.
    if (WebViewLoader::ModulePath().empty()) GTEST_SKIP() << "the web engine module is not built";
    LocalHttpServer server;
    ASSERT_TRUE(server.ok());
    // The page clicks a link to a clip whose name says whether the page can
    // see a program object.
    server.Serve("/page.html",
                 "<html><body><a id='m' href='/clip.html'>clip</a><script>"
                 "window.addEventListener('load', function () {"
                 "  var a = document.getElementById('m');"
                 "  a.href = '/clip-' + (typeof window.qt) + '-' + (typeof window.external) + '.wmv';"
                 "  setTimeout(function () { a.click(); }, 50);"
                 "});</script></body></html>",
                 "text/html");
    SkinFixture skins;
    BrowserPane pane(nullptr, nullptr, &skins.manager());
    QSignalSpy handed(&pane, &BrowserPane::mediaLinkOpened);
    const QString page = QString::fromStdString(server.Url("/page.html"));
    // Making the pane does not load the engine; the first showWith does.
    EXPECT_FALSE(WebViewLoader::Loaded());
    pane.showWith(page);
    EXPECT_TRUE(WebViewLoader::Loaded());
    // Waits up to 30 seconds for the page's delayed click to reach the pane's signal.
    ASSERT_TRUE(handed.wait(30000));
    const QString clip = handed.at(0).at(0).toString();
    // Only the part for window.qt is pinned down as undefined; what follows it is left open apart
    // from the extension.
    EXPECT_TRUE(clip.startsWith(QString::fromStdString(server.Url("/clip-undefined-"))))
        << clip.toStdString();
    EXPECT_TRUE(clip.endsWith(".wmv")) << clip.toStdString();
    // Gives a late navigation time to happen, so the address checks below would catch it.
    QTest::qWait(300);
    EXPECT_EQ(pane.pageView()->Address(), page);
    EXPECT_EQ(pane.currentAddress(), page);
}

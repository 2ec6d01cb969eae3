// The guide's pages in the real web engine: a frameset like the guide's, its
// links clicked and its frames sent elsewhere by script.
#include "browser/web_view_loader.h"
#include "guide/guide_pane.h"
#include "swf/host/swf_host_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace myravia;

namespace {

// A failed ASSERT_TRUE here returns only from this helper, so the calling test keeps running and
// then fails later on the missing file.
void Write(const QDir& dir, const QString& name, const QByteArray& text) {
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

}  // namespace

TEST(GuideEngine, FramesetLinksReachThePlayerAndTheBrowserWindow) {
    // The engine is only driven when its module path is known. Otherwise the test is skipped
    // rather than failed.
    if (WebViewLoader::ModulePath().empty()) GTEST_SKIP() << "the web engine module is not built";
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QDir dir(temp.path());
    Write(dir, "mvblank.htm", "<html><body></body></html>");
    Write(dir, "news.html", "<html><body>news</body></html>");
    Write(dir, "main.html", "<html><body>main</body></html>");
    // The navigator frame acts on what its address's fragment names, once loaded.
    Write(dir, "nav.html",
          "<html><body>"
          "<a id='video' href=\"javascript:top.video.location.href='clips/a.wmv'\">clip</a>"
          "<a id='mini' href=\"javascript:top.minibrowser.location.href='news.html';width='400';"
          "height='300'\">news</a>"
          "<a id='target' href='clips/c.mpg' target='video'>clip</a>"
          "<a id='page' href='news.html' target='minibrowser'>page</a>"
          "<script>window.addEventListener('load', function () {"
          "  var what = location.hash.substring(1);"
          "  setTimeout(function () {"
          "    if (what === 'script') top.minibrowser.location.href = 'news.html';"
          "    else document.getElementById(what).click();"
          "  }, 100);"
          "});</script></body></html>");
    // Each case's what is both the fragment given to nav.html and the id of the anchor it clicks.
    // "script" has no anchor, so the navigator script sets top.minibrowser's address itself.
    const struct {
        const char* what;
        const char* video;    // "" when none
        const char* browser;  // "" when none
        QSize size;
    } cases[] = {
        {"video", "clips/a.wmv", "", {}},         {"mini", "", "news.html", QSize(400, 300)},
        {"target", "clips/c.mpg", "", {}},        {"page", "", "news.html", QSize(0, 0)},
        {"script", "", "news.html", QSize(0, 0)},
    };
    const QString base = QStringLiteral("file://") + dir.path() + "/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own index file because the navigator frame's src carries the case in
        // its fragment.
        const QString index = QStringLiteral("index-%1.html").arg(QString::fromLatin1(c.what));
        // The rows 50%,*,0,0 give the video and minibrowser frames no height, so they exist only
        // as targets.
        Write(dir, index,
              QStringLiteral("<html><frameset rows='50%,*,0,0'><frame name='navigator' src='nav.html#%1'>"
                             "<frame name='main' src='main.html'><frame name='video' src='mvblank.htm'>"
                             "<frame name='minibrowser' src='mvblank.htm'></frameset></html>")
                  .arg(QString::fromLatin1(c.what))
                  .toUtf8());
        GuidePane pane(nullptr, nullptr);
        pane.resize(400, 300);
        pane.show();
        QSignalSpy video(&pane, &GuidePane::VideoRequested);
        QSignalSpy browser(&pane, &GuidePane::BrowserRequested);
        pane.ShowInBottom(dir.filePath(index).toStdString());
        // Up to 30 seconds are allowed for the engine to load the frameset, wait out the 100 ms
        // timer and report the first request.
        ASSERT_TRUE(QTest::qWaitFor([&] { return video.count() + browser.count() > 0; }, 30000));
        QTest::qWait(300);  // nothing more comes of the one click
        // Exactly one signal of the expected kind, and none of the other, must come from the one
        // click.
        ASSERT_EQ(video.count(), *c.video ? 1 : 0);
        ASSERT_EQ(browser.count(), *c.browser ? 1 : 0);
        if (*c.video) {
            EXPECT_EQ(video[0][0].toString(), base + c.video);
            // The frameset is read from a file, so the clip is reported with a local document's
            // origin.
            EXPECT_EQ(video[0][1].value<AddressOrigin>(), AddressOrigin::LocalDocument);
        } else {
            EXPECT_EQ(browser[0][0].toString(), base + c.browser);
            // Only the "mini" link passes width and height, giving 400x300. Plain target links and
            // the script case give QSize(0, 0).
            EXPECT_EQ(browser[0][1].toSize(), c.size);
        }
    }
}

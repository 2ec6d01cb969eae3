#include "web_view_loader.h"

#include "browser/local_page_view.h"
#include "browser/page_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>

#ifndef MYRAVIA_WEB_VIEW_INSTALLED
#define MYRAVIA_WEB_VIEW_INSTALLED ""
#endif
#ifndef MYRAVIA_WEB_ENGINE_VERSION
#define MYRAVIA_WEB_ENGINE_VERSION ""
#endif
#ifndef MYRAVIA_WEB_VIEW_BUILT
#define MYRAVIA_WEB_VIEW_BUILT ""
#endif

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace myravia {

namespace {

// The web engine draws through OpenGL in a context it shares with Qt's. Made
// here, before the engine loads, rather than by the application attribute at
// start: a player that never shows a page never loads a GL driver (with a
// software renderer that alone is tens of megabytes and part of every start).
void MakeShareContext() {
    if (!QCoreApplication::instance() || QOpenGLContext::globalShareContext()) return;
    auto* context = new QOpenGLContext(QCoreApplication::instance());
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
}

using Factory = PageView* (*)(QWidget*);
Factory g_factory = nullptr;
bool g_tried = false;

}  // namespace

std::string WebViewLoader::ModulePath() {
    QStringList candidates{QStringLiteral(MYRAVIA_WEB_VIEW_INSTALLED)};
    if (QCoreApplication::instance()) {
        // A relocated install keeps the module beside its bin folder.
        candidates << QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral("../lib/myravia/libmyravia_web_view.so"));
    }
    candidates << QStringLiteral(MYRAVIA_WEB_VIEW_BUILT);
    for (const QString& c : candidates) {
        if (!c.isEmpty() && QFileInfo(c).isFile()) return QFileInfo(c).absoluteFilePath().toStdString();
    }
    return {};
}

bool WebViewLoader::Loaded() { return g_factory != nullptr; }

std::string WebViewLoader::EngineVersion() {
    if (ModulePath().empty()) return {};
    const std::string version = MYRAVIA_WEB_ENGINE_VERSION;
    return version.empty() ? std::string("Unknown") : version;
}

std::unique_ptr<PageView> WebViewLoader::Create(QWidget* parent) {
    if (!g_tried) {
        g_tried = true;
        const std::string path = ModulePath();
        if (!path.empty()) {
            MakeShareContext();
            QLibrary module(QString::fromStdString(path));
            g_factory = reinterpret_cast<Factory>(module.resolve(kFactorySymbol));
            if (!g_factory)
                qWarning("mvplayer: the web view module did not load: %s", qPrintable(module.errorString()));
        }
    }
    if (g_factory) {
        if (PageView* view = g_factory(parent)) return std::unique_ptr<PageView>(view);
    }
    return std::make_unique<LocalPageView>(parent);
}

}  // namespace myravia

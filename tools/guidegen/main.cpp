// Writes the guide's local movies and its about page into a folder.
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <vector>

#include "about_page.h"
#include "main_menu_movie.h"
#include "top_strip_movie.h"

namespace {

int fail(const QString& what) {
    std::fprintf(stderr, "guidegen: %s\n", qPrintable(what));
    return 1;
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Both a failure to open and a short write count as failure.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray bytesOf(const std::vector<uint8_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size()));
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults to the offscreen platform so the tool runs without a display, while an explicit
    // QT_QPA_PLATFORM is kept. Qt's font classes need a QGuiApplication.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The argument list holds the program name and the folder, so it must have exactly two
    // entries.
    if (args.size() != 2) return fail(QStringLiteral("usage: guidegen FOLDER"));
    const QDir out(args[1]);
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(out.path())) return fail(QStringLiteral("cannot make ") + out.path());

    const std::vector<uint8_t> top = TopStripMovie::Build();
    const std::vector<uint8_t> main = MainMenuMovie::Build();
    // An empty movie stops the run before any file is written.
    if (top.empty() || main.empty()) return fail(QStringLiteral("no usable font for the guide movies"));
    if (!write(out.filePath(QStringLiteral("top-d.swf")), bytesOf(top)))
        return fail(QStringLiteral("cannot write top-d.swf"));
    if (!write(out.filePath(QStringLiteral("main-d.swf")), bytesOf(main)))
        return fail(QStringLiteral("cannot write main-d.swf"));
    if (!write(out.filePath(QStringLiteral("about.htm")), AboutPage::Html().toUtf8()))
        return fail(QStringLiteral("cannot write about.htm"));
    return 0;
}

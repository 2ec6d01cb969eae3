#pragma once

#include <QByteArray>
#include <QString>

#include <string>

namespace myravia::test {

// Small movies for the host window and guide tests: a red stage of w x h
// pixels; with a url, a frame action sends getURL(url, target) as the movie
// starts, or (button) a stage-sized button sends it when clicked.
struct TestMovies {
    static QByteArray Red(int w, int h);
    static QByteArray WithAction(int w, int h, const std::string& url, const std::string& target);
    static QByteArray WithButton(int w, int h, const std::string& url, const std::string& target);
    // A blue movie whose first frame asks for url into target (a level or a clip).
    static QByteArray Loader(const std::string& url, const std::string& target);
    // Frame 1 loads variables from source into _level0; frame 2 sends every
    // variable of _level0 to url's target with GET (the way a movie would
    // carry what it read to a server).
    static QByteArray Stealer(const std::string& source, const std::string& url, const std::string& target);
    static bool Write(const QString& path, const QByteArray& bytes);

    // The dates a download needs, and a whole 200 answer of a loopback server.
    static constexpr const char* kDates =
        "Last-Modified: Sat, 12 Dec 2026 10:00:00 GMT\r\nDate: Sun, 13 Dec 2026 10:00:00 GMT\r\n";
    static QByteArray HttpAnswer(const QByteArray& body, const QByteArray& headers = kDates);
};

}  // namespace myravia::test

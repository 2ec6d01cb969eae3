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
    static bool Write(const QString& path, const QByteArray& bytes);
};

}  // namespace myravia::test

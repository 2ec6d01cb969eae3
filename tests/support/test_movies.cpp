/*
 * Builds small movies in memory with SwfWriter for host and guide tests and turns their bytes into
 * QByteArray. Sizes are given in pixels, and shape coordinates are multiplied by 20, so a w by h
 * rectangle fills the stage. Each builder sets a white background, defines character 1 and places
 * it at depth 1, adds any frame actions, shows its frames and then calls End before reading Bytes.
 * HttpAnswer and Write let tests serve these bytes from a loopback server or save them to disk.
 */
#include "test_movies.h"

#include "swf_author/swf_writer.h"

#include <QFile>

namespace myravia::test {

namespace {

QByteArray ToBytes(const std::vector<uint8_t>& v) {
    // Copies the bytes; the vector's data pointer is read as char, and the size is narrowed to
    // qsizetype.
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
}

}  // namespace

QByteArray TestMovies::Red(int w, int h) {
    swf_author::SwfWriter m(w, h);
    m.Background(255, 255, 255);
    // A 40 by 30 stage becomes a rectangle of 800 by 600 units, with colour 220, 0, 0.
    m.DefineRect(1, 0, 0, w * 20, h * 20, 220, 0, 0);
    m.PlaceObject(1, 1);
    m.ShowFrame();
    m.End();
    return ToBytes(m.Bytes());
}

QByteArray TestMovies::WithAction(int w, int h, const std::string& url, const std::string& target) {
    swf_author::SwfWriter m(w, h);
    m.Background(255, 255, 255);
    m.DefineRect(1, 0, 0, w * 20, h * 20, 220, 0, 0);
    m.PlaceObject(1, 1);
    swf_author::ActionWriter a;
    a.GetURL(url, target);
    // Stop after getURL keeps the one-frame movie from looping back and sending the request again.
    a.Op(swf::ActionCode::Stop);
    m.DoAction(a);
    m.ShowFrame();
    m.End();
    return ToBytes(m.Bytes());
}

QByteArray TestMovies::WithButton(int w, int h, const std::string& url, const std::string& target) {
    swf_author::SwfWriter m(w, h);
    m.Background(255, 255, 255);
    m.DefineRect(1, 0, 0, w * 20, h * 20, 220, 0, 0);
    swf_author::ActionWriter a;
    a.GetURL(url, target);
    // The button uses the rectangle (character 1) as its shape, so it covers the whole stage.
    m.DefineButton(2, {{0x0F, 1, 1}}, a);
    m.PlaceObject(2, 1);
    m.ShowFrame();
    m.End();
    return ToBytes(m.Bytes());
}

QByteArray TestMovies::Loader(const std::string& url, const std::string& target) {
    swf_author::SwfWriter m(40, 30);
    m.Background(255, 255, 255);
    m.DefineRect(1, 0, 0, 40 * 20, 30 * 20, 0, 0, 220);
    m.PlaceObject(1, 1);
    swf_author::ActionWriter a;
    a.GetURL(url, target);
    a.Op(swf::ActionCode::Stop);
    m.DoAction(a);
    m.ShowFrame();
    m.End();
    return ToBytes(m.Bytes());
}

QByteArray TestMovies::Stealer(const std::string& source, const std::string& url, const std::string& target) {
    swf_author::SwfWriter m(40, 30);
    m.Background(255, 255, 255);
    m.DefineRect(1, 0, 0, 40 * 20, 30 * 20, 220, 0, 0);
    m.PlaceObject(1, 1);
    swf_author::ActionWriter load;
    // Per the header, flag 0x80 with target _level0 loads source's variables into the root.
    load.Push(source).Push("_level0").GetURL2(0x80);
    m.DoAction(load);
    m.ShowFrame();
    swf_author::ActionWriter send;
    // Method 1 sends _level0's variables with GET; it is in frame 2 so the load asked for in frame
    // 1 has a tick to arrive.
    send.Push(url).Push(target).GetURL2(1);
    send.Op(swf::ActionCode::Stop);
    m.DoAction(send);
    m.ShowFrame();
    m.End();
    return ToBytes(m.Bytes());
}

QByteArray TestMovies::HttpAnswer(const QByteArray& body, const QByteArray& headers) {
    // Content-Length is the body's byte count, and headers must end each line in CRLF, as kDates
    // does, before Connection is added.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/x-shockwave-flash\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

bool TestMovies::Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // True only when the file opened and every byte was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

}  // namespace myravia::test

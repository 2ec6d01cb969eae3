/*
 * Implements the command-line renderer's host callbacks. Every request from the movie is printed
 * to stdout as one tab-separated line, with each text field passed through Printable. GetURL also
 * reads a local file and streams it into the player in 256-byte chunks.
 */
#include "render_host.h"

#include <vector>

#include "swf/movie_player.h"

std::string RenderHost::Printable(const std::string& s) {
    // One request per line: control characters are escaped.
    std::string o;
    // Bytes are read unsigned, so 0x80 and above pass through unchanged; the backslash itself is
    // doubled so that escapes stay unambiguous, a tab becoming backslash-t and byte 0x01 becoming
    // backslash-x01.
    for (unsigned char c : s) {
        if (c == '\\') o += "\\\\";
        else if (c == '\n')
            o += "\\n";
        else if (c == '\t')
            o += "\\t";
        else if (c < 0x20 || c == 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            o += buf;
        } else
            o += char(c);
    }
    return o;
}

void RenderHost::GetURL(const std::string& url, const std::string& target, const swf::LoadRequest* request) {
    std::printf("getURL\t%s\t%s\n", Printable(url).c_str(), Printable(target).c_str());
    // The request is printed before anything is read. loadDepth_ is above zero only while a stream
    // is being written, so it counts GetURL calls made from inside another load, and at most nine
    // loads are nested.
    if (!player_ || loadDepth_ > 8) return;
    std::string path = url;
    if (path.rfind("file://", 0) == 0) path = path.substr(7);
    if (path.find("://") != std::string::npos) return;  // only local files are read
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return;
    ++loadDepth_;
    // The stream is given the URL as the movie asked for it, not the stripped path.
    swf::LoadStream* s = player_->StreamInNew(url, request);
    std::vector<uint8_t> chunk(256);
    size_t n;
    while ((n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0) player_->StreamInWrite(s, chunk.data(), n);
    std::fclose(f);
    player_->StreamInDestroy(s);
    --loadDepth_;
}

void RenderHost::PostURL(const std::string& url, const std::string& target, const std::string& body,
                         const swf::LoadRequest*) {
    std::printf("postURL\t%s\t%s\t%s\n", Printable(url).c_str(), Printable(target).c_str(),
                Printable(body).c_str());
}

void RenderHost::FSCommand(const std::string& command, const std::string& arguments) {
    std::printf("FSCommand\t%s\t%s\n", Printable(command).c_str(), Printable(arguments).c_str());
}

void RenderHost::HostMessage(swf::RelayTarget target, const std::string& url) {
    std::printf("relay\t%d\t%s\n", static_cast<int>(target), Printable(url).c_str());
}

void RenderHost::Trace(const std::string& value) {
    if (trace_) std::printf("trace\t%s\n", Printable(value).c_str());
}

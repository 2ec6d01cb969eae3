/*
 * Answers a movie player's host calls. GetURL looks the address up in files and, when it is found
 * and player is set, streams the bytes into the player in chunk-sized writes and then destroys the
 * stream. Other requests and commands become text lines in log, traces are kept apart, and the
 * client rect and resize read or write fields.
 */
#pragma once
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "swf/movie_player.h"
#include "swf/movie_player_link.h"

namespace myravia::test {

// Host for tests: serves movies from memory in chunks and records every request.
class FakeMoviePlayerLink : public swf::MoviePlayerLink {
public:
    swf::MoviePlayer* player = nullptr;
    std::map<std::string, std::vector<uint8_t>> files;
    size_t chunk = 256;
    int width = 100, height = 100;
    std::vector<std::string> log;
    std::vector<std::string> traces;
    int resizedW = -1, resizedH = -1;
    int timersStarted = 0;

    bool StartTimers(int, int) override {
        ++timersStarted;
        return true;
    }
    swf::Rect GetClientRect() override { return swf::Rect::Make(0, width, 0, height); }
    void Resize(int w, int h) override {
        resizedW = w;
        resizedH = h;
    }
    void GetURL(const std::string& url, const std::string& target, const swf::LoadRequest* req) override {
        log.push_back("getURL " + url + " " + target);
        auto it = files.find(url);
        // Every GetURL is logged, even for an address that is not in files; such an address gets
        // no stream at all.
        if (it == files.end() || !player) return;
        // A copy is streamed, so changes to files during streaming do not affect this stream.
        std::vector<uint8_t> data = it->second;
        swf::LoadStream* s = player->StreamInNew(url, req);
        // With chunk 256 and 600 bytes the writes are 256, 256 and 88 bytes; an empty file writes
        // nothing but still opens and destroys a stream. chunk must be nonzero, or the loop never
        // advances.
        for (size_t i = 0; i < data.size(); i += chunk)
            player->StreamInWrite(s, data.data() + i, std::min(chunk, data.size() - i));
        player->StreamInDestroy(s);
    }
    void PostURL(const std::string& url, const std::string& target, const std::string& body,
                 const swf::LoadRequest*) override {
        log.push_back("postURL " + url + " " + target + " " + body);
    }
    void FSCommand(const std::string& c, const std::string& a) override {
        log.push_back("fscommand " + c + " " + a);
    }
    void HostMessage(swf::RelayTarget target, const std::string& url) override {
        log.push_back(std::string("message ") + swf::RelayTargetName(target) + " " + url);
    }
    void Trace(const std::string& v) override { traces.push_back(v); }
};

}  // namespace myravia::test

/*
 * Declares the host that the command-line renderer gives its movie player. main builds the player
 * with the host and then calls SetPlayer. While player_ is null, GetURL only prints.
 */
#pragma once
#include <cstdio>
#include <string>

#include "swf/movie_player_link.h"

namespace swf {
class MoviePlayer;
}

// Host of the command-line renderer: local files only, every request printed.
class RenderHost : public swf::MoviePlayerLink {
public:
    RenderHost(int width, int height, bool trace) : width_(width), height_(height), trace_(trace) {}
    void SetPlayer(swf::MoviePlayer* player) { player_ = player; }

    // Reports the size given at construction as the movie's client area.
    swf::Rect GetClientRect() override { return swf::Rect::Make(0, width_, 0, height_); }
    void GetURL(const std::string& url, const std::string& target, const swf::LoadRequest* request) override;
    void PostURL(const std::string& url, const std::string& target, const std::string& body,
                 const swf::LoadRequest* request) override;
    void FSCommand(const std::string& command, const std::string& arguments) override;
    void HostMessage(swf::RelayTarget target, const std::string& url) override;
    void Trace(const std::string& value) override;

    static std::string Printable(const std::string& s);

private:
    swf::MoviePlayer* player_ = nullptr;
    int width_, height_;
    bool trace_;
    // The number of GetURL loads under way, which nest through the player's stream writes.
    int loadDepth_ = 0;
};

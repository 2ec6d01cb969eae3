// swf-render: plays a movie headless and writes its last frame as PNG.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "png_writer.h"
#include "render_host.h"
#include "swf/movie_player.h"

namespace {

// Printed to stderr with exit status 2 for any bad, missing or extra argument, and to stdout with
// status 0 for --help or -h.
const char* kUsage =
    "usage: swf-render MOVIE.swf --frames N --size WxH [--quality low|high] [--out frame.png]\n"
    "                  [--click X,Y@FRAME ...] [--hover X,Y@FRAME ...] [--press X,Y@FRAME ...] [--trace]\n";

// Accepts only a whole decimal number within lo..hi: "12" passes, while "", "12px" and a value
// that strtol clamps on overflow fail, since end must move past s and land on the terminator.
bool ParseInt(const char* s, long lo, long hi, long& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

// A click presses and releases; a hover only moves there; a press keeps the button down.
enum class Pointer { Click, Hover, Press };

// One pointer event; main keys each one by the frame it happens on.
struct Click {
    int x, y;
    Pointer kind;
};

}  // namespace

int main(int argc, char** argv) {
    std::string movie, out;
    long frames = 1, width = 0, height = 0;
    bool high = true, trace = false;
    // A multimap, so several events may share a frame; events with the same frame keep the order
    // they were given in.
    std::multimap<long, Click> clicks;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the option's value; gives null when the option is the last argument.
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--frames") {
            const char* v = next();
            if (!v || !ParseInt(v, 1, 1000000, frames)) {
                std::fputs(kUsage, stderr);
                return 2;
            }
        } else if (a == "--size") {
            const char* v = next();
            // The size splits at the first 'x': "640x480" gives width 640 and height 480, each of
            // which must be within 1..16384.
            const char* x = v ? std::strchr(v, 'x') : nullptr;
            if (!x) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            std::string w(v, x);
            if (!ParseInt(w.c_str(), 1, 16384, width) || !ParseInt(x + 1, 1, 16384, height)) {
                std::fputs(kUsage, stderr);
                return 2;
            }
        } else if (a == "--quality") {
            const char* v = next();
            if (!v || (std::strcmp(v, "low") && std::strcmp(v, "high"))) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            high = !std::strcmp(v, "high");
        } else if (a == "--out") {
            const char* v = next();
            if (!v) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            out = v;
        } else if (a == "--click" || a == "--hover" || a == "--press") {
            const Pointer kind = a == "--click"   ? Pointer::Click
                                 : a == "--hover" ? Pointer::Hover
                                                  : Pointer::Press;
            const char* v = next();
            long x, y, f;
            std::string s = v ? v : "";
            // The value is X,Y@FRAME: in "10,20@3" the comma is at 2 and '@' at 5, giving x 10, y
            // 20 and frame 3; "3@1,2" is refused because '@' comes before the comma.
            size_t comma = s.find(','), at = s.find('@');
            if (comma == std::string::npos || at == std::string::npos || at < comma ||
                !ParseInt(s.substr(0, comma).c_str(), 0, 16383, x) ||
                !ParseInt(s.substr(comma + 1, at - comma - 1).c_str(), 0, 16383, y) ||
                !ParseInt(s.substr(at + 1).c_str(), 1, 1000000, f)) {
                std::fputs(kUsage, stderr);
                return 2;
            }
            clicks.insert({f, Click{int(x), int(y), kind}});
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fputs(kUsage, stderr);
            return 2;
        } else if (movie.empty()) {
            movie = a;
        } else {
            std::fputs(kUsage, stderr);
            return 2;
        }
    }
    // Width and height have no default, so --size is required along with the movie.
    if (movie.empty() || width <= 0 || height <= 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Line-buffered, so each request line the host prints goes out as soon as it is written, even
    // into a pipe or a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    RenderHost host(int(width), int(height), trace);
    swf::MoviePlayer player(&host);
    // The player is built with the host, so the host learns the player only afterwards; before
    // this call, GetURL can only print.
    host.SetPlayer(&player);
    player.SetQuality(high, false);
    player.LoadMovie(movie);
    swf::Timeline* root = player.Level(0);
    if (!root->headerParsed || root->error) {
        std::fprintf(stderr, "swf-render: %s is not a movie that can be played\n", movie.c_str());
        return 1;
    }
    // Frame f's pointer events are applied before the tick that leaves it, and the last frame gets
    // no tick: --frames 1 renders the movie as loaded plus its frame-1 events, and events named
    // past --frames never happen.
    for (long f = 1; f <= frames; ++f) {
        auto range = clicks.equal_range(f);
        for (auto it = range.first; it != range.second; ++it) {
            const Click& c = it->second;
            player.MouseMove(c.x, c.y, false);
            // A hover ends after the move, and a press ends after MouseDown; only a click gets the
            // further move after the button goes down.
            if (c.kind == Pointer::Hover) continue;
            player.MouseDown(c.x, c.y);
            if (c.kind == Pointer::Click) player.MouseMove(c.x, c.y, false);
        }
        if (f < frames) player.Tick();
    }
    // Drawn once, after every frame has run, even when no --out is given.
    player.Render();
    if (!out.empty()) {
        swf::PixelBuffer* buf = player.Buffer();
        if (!buf) {
            std::fprintf(stderr, "swf-render: nothing was drawn\n");
            return 1;
        }
        // Each packed pixel becomes 3 bytes, rows top first: 0x336699 gives 0x33, 0x66, 0x99,
        // because each cast drops the higher bits.
        std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                uint32_t c = buf->PixelRgb(x, y);
                uint8_t* p = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
                p[0] = uint8_t(c >> 16);
                p[1] = uint8_t(c >> 8);
                p[2] = uint8_t(c);
            }
        if (!PngWriter::Write(out, int(width), int(height), rgb)) {
            std::fprintf(stderr, "swf-render: cannot write %s\n", out.c_str());
            return 1;
        }
    }
    return 0;
}

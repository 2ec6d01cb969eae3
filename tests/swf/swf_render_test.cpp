// Runs the command-line renderer on a movie built here and checks what it prints and draws.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "swf_author/swf_writer.h"

#ifdef SWF_RENDER_PATH

using swf::ActionCode;
using swf_author::ActionWriter;
using swf_author::SwfWriter;

namespace {

std::string RunRenderer(const std::string& args, int* status) {
    // Runs the renderer through the shell with stderr discarded and returns its stdout. status is
    // the exit code, or -1 if the process did not exit normally, for example when killed by a
    // signal.
    std::string cmd = std::string(SWF_RENDER_PATH) + " " + args + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int rc = pclose(p);
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::string TempPath(const std::string& name) { return testing::TempDir() + "/" + name; }

void WriteFile(const std::string& path, const std::vector<uint8_t>& data) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), long(data.size()));
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Reads a big-endian 32-bit value, the byte order of PNG chunk fields.
uint32_t Be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The RGB pixel at (x, y) of a PNG written by the renderer (one IDAT, filter 0).
uint32_t PngPixel(const std::vector<uint8_t>& png, int x, int y, int* w, int* h) {
    // Chunks follow the 8-byte signature. Each holds a length, a 4-byte type, the data and a CRC,
    // so it spans 12 bytes more than its data. The CRC covers the type and data. Width and height
    // are read from IHDR, and all IDAT data is concatenated.
    size_t pos = 8;
    std::vector<uint8_t> idat;
    while (pos + 12 <= png.size()) {
        uint32_t len = Be32(&png[pos]);
        std::string type(png.begin() + long(pos + 4), png.begin() + long(pos + 8));
        uLong crc = crc32(0, &png[pos + 4], uInt(len + 4));
        EXPECT_EQ(crc, Be32(&png[pos + 8 + len])) << type;
        if (type == "IHDR") {
            *w = int(Be32(&png[pos + 8]));
            *h = int(Be32(&png[pos + 12]));
        }
        if (type == "IDAT")
            idat.insert(idat.end(), png.begin() + long(pos + 8), png.begin() + long(pos + 8 + len));
        pos += 12 + len;
    }
    // Each inflated row is one filter byte followed by three bytes per pixel, so a 40-pixel image
    // has 121-byte rows. With filter 0 the bytes are the pixels themselves, so x is read just
    // after the filter byte.
    std::vector<uint8_t> raw(size_t(*h) * (size_t(*w) * 3 + 1));
    uLongf size = uLongf(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), uLong(idat.size())), Z_OK);
    const uint8_t* p = raw.data() + size_t(y) * (size_t(*w) * 3 + 1) + 1 + size_t(x) * 3;
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

}  // namespace

// Builds a movie with a first-frame action and a button shown in states 1|2|4|8, whose click
// action requests a URL and an FSCommand and traces. It renders three frames with a click at (5,5)
// on frame 2, then checks the host lines in order and two pixels.
TEST(SwfRender, PrintsHostRequestsInOrderAndWritesThePng) {
    SwfWriter w(40, 20);
    w.DefineRect(1, 0, 0, 200, 400, 255, 0, 0);
    ActionWriter click;
    click.GetURL("http://media/clip.wmv", "video").GetURL("FSCommand:fullscreen", "true");
    click.Push("clicked").Op(ActionCode::Trace);
    w.DefineButton(2, {{1 | 2 | 4 | 8, 1, 1}}, click);
    w.PlaceObject(2, 1);
    ActionWriter first;
    first.Push("frame one").Op(ActionCode::Trace).GetURL("page\twith tab", "top");
    w.DoAction(first);
    w.ShowFrame();
    w.ShowFrame();
    w.ShowFrame();
    w.End();
    std::string movie = TempPath("render_test.swf"), png = TempPath("render_test.png");
    WriteFile(movie, w.Bytes());
    int status = 0;
    std::string out = RunRenderer(
        movie + " --frames 3 --size 40x20 --quality low --out " + png + " --click 5,5@2 --trace", &status);
    EXPECT_EQ(status, 0);
    // The first line is the request for the movie itself. The tab inside the URL is printed
    // escaped, so the output fields stay tab-separated.
    std::string want = "getURL\t" + movie +
                       "\t_self\n"
                       "trace\tframe one\n"
                       "getURL\tpage\\twith tab\ttop\n"
                       "relay\t41028\tpage\\twith tab\n"
                       // URL requests wait until the actions have run, each then relayed in turn.
                       "trace\tclicked\n"
                       "getURL\thttp://media/clip.wmv\tvideo\n"
                       "relay\t41025\thttp://media/clip.wmv\n"
                       "FSCommand\tfullscreen\ttrue\n";
    EXPECT_EQ(out, want);
    int pw = 0, ph = 0;
    auto bytes = ReadFile(png);
    ASSERT_GT(bytes.size(), 8u);
    // The clicked point is expected to be red, and (30,5) the white background.
    EXPECT_EQ(PngPixel(bytes, 5, 5, &pw, &ph), 0xFF0000u);
    EXPECT_EQ(pw, 40);
    EXPECT_EQ(ph, 20);
    EXPECT_EQ(PngPixel(bytes, 30, 5, &pw, &ph), 0xFFFFFFu);
}

// Malformed arguments must exit with 2, while a file that is not a movie, or does not exist, must
// exit with 1.
TEST(SwfRender, RejectsBadArgumentsAndNonMovies) {
    std::string junk = TempPath("junk.swf");
    WriteFile(junk, {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'v', 'i', 'e'});
    struct Case {
        std::string args;
        int status;
    } cases[] = {
        {"", 2},
        {junk + " --size 10", 2},
        {junk + " --size 0x5", 2},
        {junk + " --size 10x10 --quality medium", 2},
        {junk + " --size 10x10 --click 1,2", 2},
        {junk + " --size 10x10 --frames -1", 2},
        {junk + " --size 10x10", 1},
        {TempPath("missing.swf") + " --size 10x10", 1},
    };
    for (const auto& k : cases) {
        int status = 0;
        RunRenderer(k.args, &status);
        EXPECT_EQ(status, k.status) << k.args;
    }
}

#endif

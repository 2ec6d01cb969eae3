/*
 * Builds media files for tests by running the ffmpeg command-line program through the shell,
 * inside a scratch folder made with mkdtemp. Each maker turns its arguments into an ffmpeg command
 * line, quotes the output path, and passes it to Run, which adds the common flags and hides all
 * output. Only the exit status comes back, so a maker returns the file's path on success and an
 * empty string on failure. ModernClip chooses codecs from a table keyed by extension, and
 * ModernIsAudio decides whether a picture input is added.
 */
#include "test_media.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <algorithm>
#include <unistd.h>

namespace myravia::test {

namespace {
// Wraps text in single quotes for the shell and turns each inner quote into '\'' so it cannot end
// the quoting; O'Neil becomes 'O'\''Neil'.
std::string quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        if (c == '\'') out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}
}  // namespace

TestMedia::TestMedia() {
    // mkdtemp replaces the XXXXXX in this writable buffer, so it cannot be a string literal.
    char pattern[] = "/tmp/mv_media_XXXXXX";
    const char* made = mkdtemp(pattern);
    // If the folder cannot be made, files go straight into /tmp, and the destructor then leaves
    // them there rather than deleting all of /tmp.
    dir_ = made ? made : "/tmp";
}

TestMedia::~TestMedia() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing inside a destructor.
    if (dir_ != "/tmp") std::filesystem::remove_all(dir_, ec);
}

// True only when the shell ran ffmpeg and it exited with status 0.
bool TestMedia::FfmpegAvailable() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

std::string TestMedia::Path(const std::string& name) const { return dir_ + "/" + name; }

bool TestMedia::Run(const std::string& args) {
    // -nostdin keeps ffmpeg from waiting on the terminal, and -y overwrites a file of the same
    // name, so a maker can be called twice with one name.
    const std::string cmd = "ffmpeg -nostdin -hide_banner -loglevel error -y " + args + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string TestMedia::SineWav(const std::string& name, double seconds) {
    const std::string out = Path(name);
    return Run("-f lavfi -i sine=frequency=440:sample_rate=22050:duration=" + std::to_string(seconds) + " " +
               quote(out))
               ? out
               : std::string();
}

std::string TestMedia::TaggedMp3(const std::string& name, double seconds, const std::string& artist,
                                 const std::string& copyright) {
    const std::string out = Path(name);
    return Run("-f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + std::to_string(seconds) +
               " -c:a libmp3lame -b:a 128k -metadata artist=" + quote(artist) +
               " -metadata copyright=" + quote(copyright) + " " + quote(out))
               ? out
               : std::string();
}

std::string TestMedia::SolidVideo(const std::string& name, int width, int height, double seconds,
                                  const std::string& color, bool withAudio) {
    const std::string out = Path(name);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // The colour is appended after "0x", so callers pass bare hex such as "ff0000"; the video runs
    // at 10 frames per second.
    std::string args = "-f lavfi -i color=c=0x" + color + ":s=" + size + ":r=10:d=" + std::to_string(seconds);
    if (withAudio)
        args += " -f lavfi -i anullsrc=r=22050:cl=mono -t " + std::to_string(seconds) + " -c:a aac";
    args += " -c:v mpeg4 -q:v 2 -pix_fmt yuv420p " + quote(out);
    return Run(args) ? out : std::string();
}

std::string TestMedia::Encode(const std::string& name, const std::string& inputs,
                              const std::string& options) {
    const std::string out = Path(name);
    return Run(inputs + " " + options + " " + quote(out)) ? out : std::string();
}

std::string TestMedia::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // An unreadable path leaves the stream failed, and the iterator range is then empty, giving
    // "".
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<std::string>& TestMedia::ModernExtensions() {
    static const std::vector<std::string> kExtensions{".mp4",  ".m4v",  ".m4a", ".aac", ".mkv",
                                                      ".mka",  ".webm", ".ogg", ".oga", ".ogv",
                                                      ".opus", ".flac", ".3gp", ".ts",  ".m2ts"};
    return kExtensions;
}

bool TestMedia::ModernIsAudio(const std::string& extension) {
    for (const char* a : {".m4a", ".aac", ".mka", ".ogg", ".oga", ".opus", ".flac"})
        if (extension == a) return true;
    return false;
}

std::string TestMedia::ModernClip(const std::string& name, const std::string& title,
                                  const std::string& artist, const std::string& album) {
    // rfind gives npos when there is no dot, and min turns that into name.size(), so the extension
    // is empty and no recipe matches; "clip.tar.mkv" gives ".mkv".
    const std::string ext = name.substr(std::min(name.size(), name.rfind('.')));
    const std::string tone = "-f lavfi -i sine=frequency=440:sample_rate=48000:duration=1";
    const std::string picture = "-f lavfi -i testsrc=size=176x144:rate=10:duration=1";
    struct Recipe {
        const char* ext;
        const char* codecs;
    };
    // Codecs each container is known for; ".ts" and ".aac" keep no tags.
    static const Recipe kRecipes[] = {
        {".mp4", "-c:v mpeg4 -c:a aac"},
        {".m4v", "-c:v mpeg4 -c:a aac -f mp4"},
        {".m4a", "-c:a aac"},
        {".aac", "-c:a aac -f adts"},
        {".mkv", "-c:v mpeg4 -c:a aac"},
        {".mka", "-c:a flac"},
        {".webm", "-c:v libvpx -b:v 200k -c:a libopus"},
        {".ogg", "-c:a libvorbis"},
        {".oga", "-c:a libvorbis -f ogg"},
        {".ogv", "-c:v libtheora -c:a libvorbis"},
        {".opus", "-c:a libopus"},
        {".flac", "-c:a flac"},
        {".3gp", "-c:v h263 -c:a aac -ar 8000 -ac 1"},
        {".ts", "-c:v mpeg2video -c:a mp2"},
        {".m2ts", "-c:v mpeg2video -c:a mp2 -f mpegts"},
    };
    for (const Recipe& r : kRecipes) {
        if (ext != r.ext) continue;
        // Audio-only containers get the tone alone; all others get the test picture first, then
        // the tone.
        const std::string inputs = ModernIsAudio(ext) ? tone : picture + " " + tone;
        const std::string tags = " -metadata title=" + quote(title) + " -metadata artist=" + quote(artist) +
                                 " -metadata album=" + quote(album) + " ";
        const std::string out = Path(name);
        // -shortest ends the clip with its shorter input, and both inputs last one second.
        return Run(inputs + " -shortest " + r.codecs + tags + quote(out)) ? out : std::string();
    }
    // An extension with no recipe gives an empty path without running ffmpeg.
    return {};
}

std::string TestMedia::WriteBytes(const std::string& name, const std::string& bytes) {
    const std::string out = Path(name);
    // The path is returned even when the file could not be written.
    std::ofstream(out, std::ios::binary) << bytes;
    return out;
}

}  // namespace myravia::test

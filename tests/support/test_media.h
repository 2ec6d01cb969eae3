#pragma once

#include <string>
#include <vector>

namespace myravia::test {

// Small clips made by the ffmpeg program at test time, in a scratch folder
// removed when the object goes.
class TestMedia {
public:
    TestMedia();
    ~TestMedia();
    TestMedia(const TestMedia&) = delete;
    TestMedia& operator=(const TestMedia&) = delete;

    static bool FfmpegAvailable();

    const std::string& dir() const { return dir_; }
    std::string Path(const std::string& name) const;
    // A sine tone; empty path on failure.
    std::string SineWav(const std::string& name, double seconds);
    // A tagged MP3 at 128 kbit/s.
    std::string TaggedMp3(const std::string& name, double seconds, const std::string& artist,
                          const std::string& copyright);
    // A video of one colour (hex "ff0000") with a silent audio track when asked.
    std::string SolidVideo(const std::string& name, int width, int height, double seconds,
                           const std::string& color, bool withAudio);
    // The extensions of today's formats, each made by ModernClip.
    static const std::vector<std::string>& ModernExtensions();
    // True for the extensions of ModernExtensions that hold no picture.
    static bool ModernIsAudio(const std::string& extension);
    // A one-second clip of a format by its extension (".mkv", ".opus", ...),
    // tagged with title, artist and album where the format keeps tags.
    std::string ModernClip(const std::string& name, const std::string& title, const std::string& artist,
                           const std::string& album);
    // Any clip: ffmpeg arguments between the inputs and the output name.
    std::string Encode(const std::string& name, const std::string& inputs, const std::string& options);
    // Writes bytes to a file of the folder.
    std::string WriteBytes(const std::string& name, const std::string& bytes);
    // A file's whole contents ("" when it cannot be read).
    static std::string ReadBytes(const std::string& path);

private:
    bool Run(const std::string& args);
    std::string dir_;
};

}  // namespace myravia::test

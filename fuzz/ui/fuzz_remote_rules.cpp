// Player facts and remote-control requests from the input; whatever arrives,
// a seek stays within the clip, a volume level within the slider, a refused
// request stays refused and nothing overflows.
#include "ui/remote_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Hands out the input as typed values in order. When too few bytes are left, Take copies what
// remains into a zeroed value and then yields zeros, so every read is defined even on empty input.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    T Take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_);
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }
    std::string Text() {
        // A text is one length byte and then that many bytes, cut to what is left: a length of 10
        // with 4 bytes remaining yields those 4.
        const std::size_t n = std::min<std::size_t>(Take<std::uint8_t>(), size_);
        std::string text(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace myravia;
    using Kind = RemoteRules::SeekPlan::Kind;
    Input in(data, size);
    PlayerFacts f;
    // Taking the bytes modulo 12 and 5 means these casts only see values 0 to 11 and 0 to 4.
    f.playState = static_cast<PlayState>(in.Take<std::uint8_t>() % 12);
    f.engineReady = in.Take<std::uint8_t>() & 1;
    f.playMode = static_cast<PlayMode>(in.Take<std::uint8_t>() % 5);
    // Duration and volume come straight from raw bytes, so NaN, infinities, negatives and extreme
    // values all reach StateFor.
    f.durationSeconds = in.Take<double>();
    f.volumeLevel = in.Take<int>();
    f.muted = in.Take<std::uint8_t>() & 1;
    f.address = in.Text();
    f.title = in.Text();
    f.author = in.Text();
    const RemoteState s = RemoteRules::StateFor(f, in.Take<std::uint64_t>());
    // Written as a negated range, the check also rejects a NaN volume, because every comparison
    // with NaN is false.
    if (!(s.volume >= 0 && s.volume <= 1)) std::abort();
    if (s.track.lengthUs < 0 || (!f.engineReady && s.track.id != RemoteState::kNoTrack)) std::abort();

    const auto command = static_cast<RemoteCommand>(in.Take<std::uint8_t>() % 6);
    const auto button = RemoteRules::ButtonFor(command, s);
    // When the engine is not ready, a button is allowed only for Stop or when a next item is
    // possible.
    if (button && !f.engineReady && command != RemoteCommand::Stop && !s.canGoNext) std::abort();

    // Converts microseconds to seconds: a lengthUs of 90,000,000 gives 90.0.
    const double length = static_cast<double>(s.track.lengthUs) / 1e6;
    // The order in which C++ evaluates function arguments is unspecified, so which of the two
    // values gets which input bytes depends on the compiler; the same holds for the four Take
    // calls in Jumped below.
    const auto seek = RemoteRules::SeekBy(s, in.Take<std::int64_t>(), in.Take<std::int64_t>());
    if (seek.kind != Kind::Refused && !s.canSeek) std::abort();
    if (seek.kind == Kind::Seek && !(seek.seconds >= 0 && seek.seconds <= length)) std::abort();
    if (seek.kind == Kind::Next && !s.canGoNext) std::abort();
    const auto to = RemoteRules::SetPosition(s, in.Text(), in.Take<std::int64_t>());
    if (to.kind == Kind::Seek && !(to.seconds >= 0 && to.seconds <= length)) std::abort();
    // Setting a position may seek or be refused, but it must never move on to the next item.
    if (to.kind == Kind::Next) std::abort();

    if (const auto level = RemoteRules::LevelFor(s, in.Take<double>())) {
        if (*level < 0 || *level > RemoteRules::kVolumeMax || f.muted) std::abort();
    }
    const std::string url = RemoteRules::UrlFor(f.address);
    // Only a local absolute path without a scheme must come out as a URL free of spaces, line
    // breaks, tabs, double quotes and angle brackets.
    if (!f.address.empty() && f.address[0] == '/' && f.address.find("://") == std::string::npos &&
        url.find_first_of(" \n\r\t\"<>") != std::string::npos)
        std::abort();
    RemoteRules::Jumped(in.Take<std::int64_t>(), in.Take<std::int64_t>(), in.Take<std::int64_t>(),
                        in.Take<std::uint8_t>() & 1);
    return 0;
}

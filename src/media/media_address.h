#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace myravia {

// Who named an address. What it may reach depends on it: a document that came
// over the network never names a file on this disk.
enum class AddressOrigin : int {
    User,             // typed or chosen by the user
    LocalDocument,    // a file on this disk: a play list, the library, a local movie or page, a second start
    NetworkDocument,  // anything fetched from a server: a movie, a page, a play list
};

// The kinds of target the playback library is ever given.
enum class AddressKind : int { LocalFile, Http, Https, Mms, Rtsp, Rtmp, Ftp, Cdda };

// The one gate for addresses: every address is parsed once into a typed
// target before anything opens it. Local paths come out absolute (so the
// playback library never reads one as a protocol), "file:" addresses come out
// decoded, and everything else that the playback library would understand
// (its filter graphs, edit lists, descriptors, memory) is refused with a reason.
class MediaAddress {
public:
    // The target, or nullopt with a message a user can read in refusal.
    static std::optional<MediaAddress> Parse(std::string_view text, AddressOrigin origin,
                                             std::string* refusal = nullptr);

    AddressKind Kind() const { return kind_; }
    AddressOrigin Origin() const { return origin_; }
    bool IsLocalFile() const { return kind_ == AddressKind::LocalFile; }
    bool IsNetwork() const { return kind_ != AddressKind::LocalFile && kind_ != AddressKind::Cdda; }
    // What the playback library is given: the absolute path of a local file, or the address.
    const std::string& Target() const { return target_; }

    // "file:" addresses (RFC 8089): "file:///p", "file://localhost/p" and
    // "file:/p", percent escapes decoded. nullopt for another host, a relative
    // or undecodable path, or a control byte once decoded.
    static std::optional<std::string> FileUrlToPath(std::string_view url);
    // The scheme in lower case, "" when the text has none.
    static std::string SchemeOf(std::string_view text);
    // The schemes of the streaming protocols we play (lower case, no colon).
    static bool IsStreamingScheme(std::string_view scheme);

    static constexpr const char* kRefusedScheme = "The address is not supported.";
    static constexpr const char* kRefusedLocal =
        "A document from the network cannot open a file on this computer.";
    static constexpr const char* kRefusedText = "The address holds characters that are not allowed.";
    static constexpr const char* kRefusedFileUrl = "The file address does not name a file on this computer.";

private:
    MediaAddress(AddressKind kind, AddressOrigin origin, std::string target)
        : kind_(kind), origin_(origin), target_(std::move(target)) {}

    AddressKind kind_;
    AddressOrigin origin_;
    std::string target_;
};

}  // namespace myravia

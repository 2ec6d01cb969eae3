#pragma once

#include <string>
#include <string_view>

namespace myravia {

// The text of a getURL to one of the program's own targets: an address that
// may carry quoted parameters, as in "width='400'height='300'link='a.htm'".
class RelayRequest {
public:
    static RelayRequest Parse(std::string_view text);

    int Width() const { return width_; }    // 0 when absent
    int Height() const { return height_; }  // 0 when absent
    // The "link" value, or the whole text when there is none.
    const std::string& Address() const { return address_; }

    // True when url names no scheme and no absolute path, so it is taken
    // relative to the folder its movie came from.
    static bool NeedsBase(std::string_view url);
    // The folder part of a location: up to and including the last "/" or "\".
    static std::string DirectoryOf(std::string_view location);
    // base + url when url needs a base, else url.
    static std::string Resolve(std::string_view base, std::string_view url);

private:
    int width_ = 0;
    int height_ = 0;
    std::string address_;
};

}  // namespace myravia

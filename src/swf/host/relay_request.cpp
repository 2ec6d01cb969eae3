/*
 * Reads relay text by looking for key= followed by a single-quoted value. width and height become
 * capped integers, and link becomes the address, falling back to the whole text. The static
 * helpers resolve a relative url against the folder of a location by plain concatenation.
 */
#include "relay_request.h"

#include <optional>

namespace myravia {

namespace {

// The quoted value after key, if the text has one.
std::optional<std::string_view> QuotedValue(std::string_view text, std::string_view key) {
    const std::size_t at = text.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t open = at + key.size();
    // Example: in "width='400'", open lands on the quote after "width=" and close on the next
    // quote, giving "400". Only the first occurrence of the key is tried.
    if (open >= text.size() || text[open] != '\'') return std::nullopt;
    const std::size_t close = text.find('\'', open + 1);
    if (close == std::string_view::npos) return std::nullopt;
    return text.substr(open + 1, close - open - 1);
}

int Dimension(std::string_view text, std::string_view key) {
    const auto value = QuotedValue(text, key);
    if (!value) return 0;
    int n = 0;
    for (char c : *value) {
        // Digits are read up to the first other character: '400px' gives 400, and 'x' gives 0.
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > 16384) return 16384;  // larger than any screen; keeps the sum sane
    }
    return n;
}

}  // namespace

RelayRequest RelayRequest::Parse(std::string_view text) {
    RelayRequest r;
    r.width_ = Dimension(text, "width=");
    r.height_ = Dimension(text, "height=");
    const auto link = QuotedValue(text, "link=");
    r.address_ = std::string(link ? *link : text);
    return r;
}

bool RelayRequest::NeedsBase(std::string_view url) {
    if (url.empty() || url[0] == '/') return false;
    return url.find(':', 1) == std::string_view::npos;
}

std::string RelayRequest::DirectoryOf(std::string_view location) {
    const std::size_t slash = location.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string() : std::string(location.substr(0, slash + 1));
}

std::string RelayRequest::Resolve(std::string_view base, std::string_view url) {
    return NeedsBase(url) ? std::string(base) + std::string(url) : std::string(url);
}

}  // namespace myravia

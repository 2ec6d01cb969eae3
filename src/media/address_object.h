#pragma once

#include <string>
#include <string_view>

namespace myravia {

// An address split the way every classifier wants it: when the text parses as
// an Internet URL ("scheme://host[:port]/path?query") the object is the path
// with its query; otherwise the whole text is the object (local paths, bare
// names such as Track03).
class AddressObject {
public:
    explicit AddressObject(std::string_view address);

    bool isUrl() const { return isUrl_; }
    const std::string& scheme() const { return scheme_; }  // as written
    const std::string& host() const { return host_; }
    int port() const { return port_; }  // 0 when absent
    const std::string& object() const { return object_; }
    // Text from the last "." of the object cut at its first "?", dot included;
    // empty when there is none.
    const std::string& extension() const { return extension_; }
    bool hasExtension() const { return !extension_.empty(); }

    // True when text starts with "scheme://" with a syntactically valid scheme.
    static bool looksLikeUrl(std::string_view text);

private:
    bool parse(std::string_view address);

    bool isUrl_ = false;
    std::string scheme_;
    std::string host_;
    int port_ = 0;
    std::string object_;
    std::string extension_;
};

}  // namespace myravia

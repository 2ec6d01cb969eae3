#pragma once
#include <string>

namespace swf {

class Timeline;

// URL-encoded variable pairs ("a=1&b=two+words").
class UrlEncoding {
public:
    static std::string Encode(const std::string& text);
    static std::string EncodeVariables(const Timeline& t);
    // Decodes pairs into the timeline's variables.
    static void DecodeInto(const std::string& text, Timeline& t);
    static std::string Decode(const std::string& text);
};

}  // namespace swf

#pragma once
#include <string>

namespace swf {

// The interpreter's text forms of numbers.
class ActionNumber {
public:
    // Whole text must be a number ("+1.5e3"); anything else is 0.
    static double Parse(const std::string& text);
    // True when the whole text is a number.
    static bool IsNumber(const std::string& text);
    // Up to 15 significant digits, exponent form outside 1e-5 .. 1e15.
    static std::string Format(double value);
    static int32_t ToInt(double value);
};

}  // namespace swf

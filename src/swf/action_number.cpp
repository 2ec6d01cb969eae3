/*
 * Converts between the interpreter's numbers and text: a strict whole-string number check, parsing
 * built on that check, saturating conversion to 32-bit integers, and formatting with up to 15
 * significant digits. Parse calls IsNumber first, so strtod never sees partial or padded text.
 */
#include "action_number.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace swf {

// Scans an optional sign, integer digits, an optional fraction and an optional exponent. At least
// one mantissa digit is required, so "1." and ".5" pass while "." and "1e" fail, as does any
// leading space or trailing text.
bool ActionNumber::IsNumber(const std::string& s) {
    size_t i = 0, n = s.size();
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && s[i] == '.') {
        ++i;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        size_t ed = 0;
        while (i < n && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++ed;
        }
        if (ed == 0) return false;
    }
    return i == n;
}

double ActionNumber::Parse(const std::string& s) {
    if (!IsNumber(s)) return 0;
    double v = std::strtod(s.c_str(), nullptr);
    return std::isfinite(v) ? v : (v > 0 ? HUGE_VAL : -HUGE_VAL);
}

// Saturates at the int32 limits, maps NaN to 0 and otherwise truncates toward zero, so -2.7 gives
// -2.
int32_t ActionNumber::ToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return int32_t(v);
}

std::string ActionNumber::Format(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    std::string out;
    if (v < 0) {
        out = "-";
        v = -v;
    }
    // Checked after the sign step, so negative zero also prints "0".
    if (v == 0) return "0";
    // 15 significant digits, correctly rounded, with their decimal exponent.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    std::string digits;
    digits += buf[0];
    const char* p = buf + 2;
    while (*p && *p != 'e') digits += *p++;
    // Example: 1234.5 prints as "1.23450000000000e+03", giving digits "123450000000000" and d = 3.
    int d = std::atoi(p + 1);
    std::string body;
    if (d >= -5 && d < 0) {
        // For example, 0.00125 has d = -3, which gives "0.00" followed by the digits.
        body = "0." + std::string(size_t(-d - 1), '0') + digits;
    } else if (d >= 0 && d < 15) {
        // With d = 3 the point goes after four digits, "1234.50000000000", which the trimming
        // below turns into "1234.5".
        body = digits.substr(0, size_t(d) + 1) + "." + digits.substr(size_t(d) + 1);
    } else {
        body = digits.substr(0, 1) + "." + digits.substr(1);
    }
    if (body.find('.') != std::string::npos) {
        while (!body.empty() && body.back() == '0') body.pop_back();
        if (!body.empty() && body.back() == '.') body.pop_back();
    }
    if (d < -5 || d >= 15) body += "e" + std::to_string(d);
    return out + body;
}

}  // namespace swf

/*
 * Encodes action records into a growing byte buffer, one chainable call per action. Each helper
 * packs its arguments little-endian and passes them to the two-argument Op, which writes the code,
 * a 16-bit length and the body. Bytes() returns a copy with the closing 0, so the writer can still
 * be appended to afterwards.
 */
#include "swf_author/action_writer.h"

#include <cstring>

namespace swf_author {

using swf::ActionCode;

ActionWriter& ActionWriter::Op(ActionCode code) {
    // A code that takes arguments still gets a length field, here 0, so a reader can step over it.
    if (swf::HasArguments(code)) return Op(code, {});  // such codes always carry a length
    code_.push_back(uint8_t(code));
    return *this;
}

ActionWriter& ActionWriter::Op(ActionCode code, const std::vector<uint8_t>& body) {
    code_.push_back(uint8_t(code));
    // The length is little-endian; for example, a 5-byte body gives 05 00.
    code_.push_back(uint8_t(body.size()));
    code_.push_back(uint8_t(body.size() >> 8));
    code_.insert(code_.end(), body.begin(), body.end());
    return *this;
}

static std::vector<uint8_t> Str(const std::string& s) {
    std::vector<uint8_t> b(s.begin(), s.end());
    b.push_back(0);
    return b;
}

ActionWriter& ActionWriter::Push(const std::string& s) {
    // The body is a leading type byte 0 followed by the zero-terminated string, so "ab" becomes 00
    // 61 62 00.
    std::vector<uint8_t> b{0};
    auto t = Str(s);
    b.insert(b.end(), t.begin(), t.end());
    return Op(ActionCode::Push, b);
}

ActionWriter& ActionWriter::PushFloat(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    // Type byte 1 is followed by the float's raw bits, low byte first; 1.0f gives 01 00 00 80 3F.
    return Op(ActionCode::Push, {1, uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

ActionWriter& ActionWriter::GotoFrame(uint16_t f) {
    return Op(ActionCode::GotoFrame, {uint8_t(f), uint8_t(f >> 8)});
}

ActionWriter& ActionWriter::GetURL(const std::string& url, const std::string& target) {
    auto b = Str(url);
    auto t = Str(target);
    b.insert(b.end(), t.begin(), t.end());
    return Op(ActionCode::GetURL, b);
}

ActionWriter& ActionWriter::WaitForFrame(uint16_t f, uint8_t skip) {
    return Op(ActionCode::WaitForFrame, {uint8_t(f), uint8_t(f >> 8), skip});
}
ActionWriter& ActionWriter::SetTarget(const std::string& p) { return Op(ActionCode::SetTarget, Str(p)); }
ActionWriter& ActionWriter::GoToLabel(const std::string& l) { return Op(ActionCode::GoToLabel, Str(l)); }
ActionWriter& ActionWriter::WaitForFrame2(uint8_t skip) { return Op(ActionCode::WaitForFrame2, {skip}); }
ActionWriter& ActionWriter::Jump(int16_t o) {
    // The offset is cast to unsigned so the high byte of a negative value is its two's complement
    // byte; -5 becomes FB FF.
    return Op(ActionCode::Jump, {uint8_t(o), uint8_t(uint16_t(o) >> 8)});
}
ActionWriter& ActionWriter::If(int16_t o) {
    return Op(ActionCode::If, {uint8_t(o), uint8_t(uint16_t(o) >> 8)});
}
ActionWriter& ActionWriter::GetURL2(uint8_t m) { return Op(ActionCode::GetURL2, {m}); }
ActionWriter& ActionWriter::GotoFrame2(uint8_t play) { return Op(ActionCode::GotoFrame2, {play}); }

std::vector<uint8_t> ActionWriter::Bytes() const {
    // The end byte goes on a copy, so code_ is unchanged and Size() still counts only the actions.
    auto b = code_;
    b.push_back(0);
    return b;
}

}  // namespace swf_author

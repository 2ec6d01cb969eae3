/*
 * Encodes action records into a growing byte buffer; each helper returns the writer so that calls
 * chain. Codes from 0x80 up are written with a two-byte little-endian length and then their body,
 * while lower codes are a single byte. The named helpers only build the body and pass it to Op.
 * Bytes copies the buffer and adds the ending 0, so writing can go on after it is called.
 */
#include "action_writer.h"

#include <cstring>

namespace swf_test {

ActionWriter& ActionWriter::Op(uint8_t code) {
    // For example, kCallFrame (0x9E) comes out as 9E 00 00, because a code from 0x80 up must carry
    // a length even when its body is empty.
    if (code >= 0x80) return Op(code, {});  // codes from 0x80 always carry a length
    code_.push_back(code);
    return *this;
}

ActionWriter& ActionWriter::Op(uint8_t code, const std::vector<uint8_t>& body) {
    code_.push_back(code);
    // The length is the body's size, low byte first.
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
    // The leading 0 is the push type for a string, followed by the string's bytes and its
    // terminating 0.
    std::vector<uint8_t> b{0};
    auto t = Str(s);
    b.insert(b.end(), t.begin(), t.end());
    return Op(0x96, b);
}

ActionWriter& ActionWriter::PushFloat(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    // Type 1 marks a float, followed by the float's 32 bits, low byte first.
    return Op(0x96, {1, uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
}

ActionWriter& ActionWriter::GotoFrame(uint16_t f) { return Op(0x81, {uint8_t(f), uint8_t(f >> 8)}); }

ActionWriter& ActionWriter::GetURL(const std::string& url, const std::string& target) {
    auto b = Str(url);
    auto t = Str(target);
    b.insert(b.end(), t.begin(), t.end());
    return Op(0x83, b);
}

ActionWriter& ActionWriter::WaitForFrame(uint16_t f, uint8_t skip) {
    return Op(0x8A, {uint8_t(f), uint8_t(f >> 8), skip});
}
ActionWriter& ActionWriter::SetTarget(const std::string& p) { return Op(0x8B, Str(p)); }
ActionWriter& ActionWriter::GoToLabel(const std::string& l) { return Op(0x8C, Str(l)); }
ActionWriter& ActionWriter::WaitForFrame2(uint8_t skip) { return Op(0x8D, {skip}); }
// The offset's two's-complement bits are written low byte first, so -1 becomes FF FF.
ActionWriter& ActionWriter::Jump(int16_t o) { return Op(0x99, {uint8_t(o), uint8_t(uint16_t(o) >> 8)}); }
ActionWriter& ActionWriter::If(int16_t o) { return Op(0x9D, {uint8_t(o), uint8_t(uint16_t(o) >> 8)}); }
ActionWriter& ActionWriter::GetURL2(uint8_t m) { return Op(0x9A, {m}); }
ActionWriter& ActionWriter::GotoFrame2(uint8_t play) { return Op(0x9F, {play}); }

std::vector<uint8_t> ActionWriter::Bytes() const {
    // Only the copy gets the ending 0, so Size() and later Ops still see the open buffer.
    auto b = code_;
    b.push_back(0);
    return b;
}

}  // namespace swf_test

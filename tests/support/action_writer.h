/*
 * Declares a chaining builder for action byte code. Arguments are encoded into bodies by the .cpp,
 * one-byte codes are named in the enum for use with Op, and Bytes() closes the block.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace swf_test {

// Builds an action block byte by byte; Bytes() appends the ending 0.
class ActionWriter {
public:
    ActionWriter& Op(uint8_t code);
    ActionWriter& Op(uint8_t code, const std::vector<uint8_t>& body);
    ActionWriter& Push(const std::string& s);
    ActionWriter& PushFloat(float f);
    ActionWriter& GotoFrame(uint16_t frame);
    ActionWriter& GetURL(const std::string& url, const std::string& target);
    ActionWriter& WaitForFrame(uint16_t frame, uint8_t skip);
    ActionWriter& SetTarget(const std::string& path);
    ActionWriter& GoToLabel(const std::string& label);
    ActionWriter& WaitForFrame2(uint8_t skip);
    ActionWriter& Jump(int16_t offset);
    ActionWriter& If(int16_t offset);
    ActionWriter& GetURL2(uint8_t method);
    ActionWriter& GotoFrame2(uint8_t play);
    // Counts the bytes written so far, without the ending 0 that Bytes() adds.
    size_t Size() const { return code_.size(); }
    std::vector<uint8_t> Bytes() const;

    // Codes without arguments.
    enum : uint8_t {
        kNextFrame = 0x04, kPrevFrame = 0x05, kPlay = 0x06, kStop = 0x07, kToggleQuality = 0x08,
        kAdd = 0x0A, kSubtract = 0x0B, kMultiply = 0x0C, kDivide = 0x0D, kEquals = 0x0E, kLess = 0x0F,
        kAnd = 0x10, kOr = 0x11, kNot = 0x12, kStringEquals = 0x13, kStringLength = 0x14,
        kStringExtract = 0x15, kPop = 0x17, kToInteger = 0x18, kGetVariable = 0x1C,
        kSetVariable = 0x1D, kSetTarget2 = 0x20, kStringAdd = 0x21, kGetProperty = 0x22,
        kSetProperty = 0x23, kCloneSprite = 0x24, kRemoveSprite = 0x25, kTrace = 0x26,
        kStartDrag = 0x27, kEndDrag = 0x28, kStringLess = 0x29, kRandom = 0x30,
        kMBStringLength = 0x31, kCharToAscii = 0x32, kAsciiToChar = 0x33, kGetTime = 0x34,
        kMBStringExtract = 0x35, kMBCharToAscii = 0x36, kMBAsciiToChar = 0x37, kCallFrame = 0x9E,
    };

private:
    // Holds the records in the order they were written; it is never cleared.
    std::vector<uint8_t> code_;
};

}  // namespace swf_test

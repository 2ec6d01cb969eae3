/*
 * Declares a chainable builder for an action block. Each call appends one encoded action to code_
 * and returns the writer, so calls can be strung together. Size() counts the bytes written so far
 * without the ending 0, and Bytes() returns them with it.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "swf/action_code.h"

namespace swf_author {

// Builds an action block byte by byte; Bytes() appends the ending 0.
class ActionWriter {
public:
    ActionWriter& Op(swf::ActionCode code);
    ActionWriter& Op(swf::ActionCode code, const std::vector<uint8_t>& body);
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
    size_t Size() const { return code_.size(); }
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<uint8_t> code_;
};

}  // namespace swf_author

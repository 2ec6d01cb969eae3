#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace myravia {

// Reads the framework archive encoding the library store uses: little-endian
// integers, length-prefixed 8-bit strings (16-bit strings are converted to
// UTF-8), counted string lists. Every read checks the bytes that remain, so a
// hostile length ends the read instead of allocating; a failed read leaves the
// reader at the end of the data.
class ArchiveReader {
public:
    ArchiveReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool readByte(std::uint8_t& value);
    bool readUInt16(std::uint16_t& value);
    bool readUInt32(std::uint32_t& value);
    bool readInt32(std::int32_t& value);
    bool readString(std::string& value);
    // A failed list keeps the strings read before the failure.
    bool readStringList(std::vector<std::string>& values);
    // A 16-bit count, or 0xFFFF followed by a 32-bit count.
    bool readCount(std::uint32_t& count);

    std::size_t position() const { return pos_; }
    std::size_t size() const { return size_; }
    std::size_t remaining() const { return size_ - pos_; }
    bool atEnd() const { return pos_ >= size_; }
    void seek(std::size_t position) { pos_ = position < size_ ? position : size_; }

private:
    bool fail() {
        pos_ = size_;
        return false;
    }
    bool readLength(std::uint32_t& length, bool& wide);

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace myravia

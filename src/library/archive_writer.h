/*
 * Collects archive fields into a byte string that bytes exposes and take moves out; the fields
 * must be written in the order the reader will read them.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace myravia {

// Writes the archive encoding ArchiveReader reads, into a byte buffer.
class ArchiveWriter {
public:
    void writeByte(std::uint8_t value) { bytes_ += static_cast<char>(value); }
    void writeUInt16(std::uint16_t value);
    void writeUInt32(std::uint32_t value);
    // A negative value is written as its two's-complement bits, and ArchiveReader::readInt32 casts
    // them back.
    void writeInt32(std::int32_t value) { writeUInt32(static_cast<std::uint32_t>(value)); }
    void writeRaw(std::string_view raw) { bytes_.append(raw); }
    void writeString(std::string_view value);
    void writeCount(std::uint32_t count);
    void writeStringList(const std::vector<std::string>& values);

    const std::string& bytes() const { return bytes_; }
    // Moves the bytes out instead of copying them; afterwards the member holds a valid but
    // unspecified string.
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

}  // namespace myravia

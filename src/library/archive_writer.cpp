/*
 * Appends archive fields, low byte first, to one string buffer, choosing the shortest length or
 * count prefix that ArchiveReader decodes back to the same value.
 */
#include "archive_writer.h"

namespace myravia {

void ArchiveWriter::writeUInt16(std::uint16_t value) {
    bytes_ += static_cast<char>(value & 0xFF);
    bytes_ += static_cast<char>(value >> 8);
}

void ArchiveWriter::writeUInt32(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes_ += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void ArchiveWriter::writeString(std::string_view value) {
    const auto length = static_cast<std::uint32_t>(value.size());
    // A length below 0xFF takes one byte, one up to 0xFFFD takes 0xFF plus a word, and a larger
    // one takes 0xFF, 0xFFFF and 32 bits. The word is therefore never 0xFFFE, which the reader
    // takes as the wide-character mark. For example, 300 is written as FF 2C 01.
    if (length < 0xFF) {
        writeByte(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        writeByte(0xFF);
        writeUInt16(static_cast<std::uint16_t>(length));
    } else {
        writeByte(0xFF);
        writeUInt16(0xFFFF);
        writeUInt32(length);
    }
    bytes_.append(value);
}

void ArchiveWriter::writeCount(std::uint32_t count) {
    // A count of 0xFFFF or more needs the escape, because the reader takes the word 0xFFFF itself
    // as the escape.
    if (count < 0xFFFF) {
        writeUInt16(static_cast<std::uint16_t>(count));
    } else {
        writeUInt16(0xFFFF);
        writeUInt32(count);
    }
}

void ArchiveWriter::writeStringList(const std::vector<std::string>& values) {
    writeCount(static_cast<std::uint32_t>(values.size()));
    for (const auto& v : values) writeString(v);
}

}  // namespace myravia

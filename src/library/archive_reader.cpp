/*
 * Decodes the archive format field by field from a byte buffer, moving one position forward. Each
 * primitive read checks the bytes that remain first; on a shortage fail moves the position to the
 * end, so every later read fails too. Strings carry a variable-length prefix decoded by
 * readLength, and 16-bit strings are turned into UTF-8 through appendUtf8. Lists read a count with
 * readCount and then that many strings.
 */
#include "archive_reader.h"

namespace myravia {

namespace {

// Writes one code point as 1 to 4 UTF-8 bytes, chosen by its range; for example U+00E9 becomes
// 0xC3 0xA9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool ArchiveReader::readByte(std::uint8_t& value) {
    if (remaining() < 1) return fail();
    value = data_[pos_++];
    return true;
}

bool ArchiveReader::readUInt16(std::uint16_t& value) {
    if (remaining() < 2) return fail();
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    value = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return true;
}

bool ArchiveReader::readUInt32(std::uint32_t& value) {
    if (remaining() < 4) return fail();
    value = static_cast<std::uint32_t>(data_[pos_]) | (static_cast<std::uint32_t>(data_[pos_ + 1]) << 8) |
            (static_cast<std::uint32_t>(data_[pos_ + 2]) << 16) |
            (static_cast<std::uint32_t>(data_[pos_ + 3]) << 24);
    pos_ += 4;
    return true;
}

bool ArchiveReader::readInt32(std::int32_t& value) {
    std::uint32_t u = 0;
    if (!readUInt32(u)) return false;
    value = static_cast<std::int32_t>(u);
    return true;
}

// A byte below 0xFF is the length itself. 0xFF is followed by a 16-bit word: 0xFFFE marks 16-bit
// characters and starts the scheme again, 0xFFFF means a 32-bit length follows, and any other word
// is the length. For example, FF 2C 01 gives 300.
bool ArchiveReader::readLength(std::uint32_t& length, bool& wide) {
    wide = false;
    std::uint8_t b = 0;
    if (!readByte(b)) return false;
    if (b < 0xFF) {
        length = b;
        return true;
    }
    std::uint16_t w = 0;
    if (!readUInt16(w)) return false;
    if (w == 0xFFFE) {
        // 16-bit characters; the real length follows in the same scheme.
        wide = true;
        if (!readByte(b)) return false;
        if (b < 0xFF) {
            length = b;
            return true;
        }
        if (!readUInt16(w)) return false;
    }
    if (w < 0xFFFF) {
        length = w;
        return true;
    }
    return readUInt32(length);
}

bool ArchiveReader::readString(std::string& value) {
    std::uint32_t length = 0;
    bool wide = false;
    if (!readLength(length, wide)) return false;
    // For wide strings the length counts characters, so the byte count is twice it. It is computed
    // in 64 bits so that doubling a 32-bit length cannot wrap before it is compared with what
    // remains.
    const std::uint64_t bytes = wide ? std::uint64_t{length} * 2 : length;
    if (bytes > remaining()) return fail();
    const unsigned char* p = data_ + pos_;
    // The position moves past the whole string before decoding, since all of its bytes are already
    // known to be present.
    pos_ += static_cast<std::size_t>(bytes);
    if (!wide) {
        value.assign(reinterpret_cast<const char*>(p), length);
        return true;
    }
    value.clear();
    value.reserve(length);
    for (std::uint32_t i = 0; i < length; ++i) {
        std::uint32_t u = p[2 * i] | (p[2 * i + 1] << 8);
        // A high surrogate followed by a low one becomes one code point: D83D DE00 gives 0x1F600,
        // written as four bytes. The i + 1 < length test keeps the second unit inside the string.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < length) {
            const std::uint32_t lo = p[2 * i + 2] | (p[2 * i + 3] << 8);
            if (lo >= 0xDC00 && lo < 0xE000) {
                appendUtf8(value, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone surrogate of either kind is written as U+FFFD instead.
        if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;  // unpaired surrogate
        appendUtf8(value, u);
    }
    return true;
}

bool ArchiveReader::readCount(std::uint32_t& count) {
    std::uint16_t w = 0;
    if (!readUInt16(w)) return false;
    // Only the word 0xFFFF escapes to a 32-bit count; every other word is the count itself.
    if (w != 0xFFFF) {
        count = w;
        return true;
    }
    return readUInt32(count);
}

bool ArchiveReader::readStringList(std::vector<std::string>& values) {
    std::uint32_t count = 0;
    if (!readCount(count)) return false;
    // Each string takes at least one byte, so the loop ends with the data.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string s;
        if (!readString(s)) return false;
        values.push_back(std::move(s));
    }
    return true;
}

}  // namespace myravia

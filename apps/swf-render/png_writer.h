#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGB PNG files (rows top first, 3 bytes per pixel).
class PngWriter {
public:
    static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgb);
    static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb);
};

#pragma once
#include <cstdint>
#include <vector>

// The guide's local main menu: four buttons that work without a network (play
// the sample clip, the about page in the guide or the browser, the library).
class MainMenuMovie {
public:
    static constexpr int kWidth = 379;
    static constexpr int kHeight = 193;

    // The movie file's bytes; empty when no usable font was found.
    static std::vector<uint8_t> Build();
};

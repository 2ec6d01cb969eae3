#pragma once

namespace myravia {

// The pages of the options sheet, in their order.
enum class OptionsPage {
    General = 0,
    Associations = 1,
    ToolsUpgrade = 2,
    HotKeys = 3,
    Services = 4,
    About = 5
};

}  // namespace myravia

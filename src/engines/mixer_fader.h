#pragma once

#include <cstdint>
#include <vector>

#include "engines/mixer.h"

namespace myravia {

// A slider bound to one mixer control: it shows the control's value and
// writes the slider's position back. The left or right channel, the line's
// volume keeping its balance (Main), or the balance itself.
class MixerFader {
public:
    enum class Type : int { Left = 0, Right = 1, Main = 2, Balance = 3 };

    explicit MixerFader(bool vertical = false) : vertical_(vertical) {}

    // Binds the fader; false (and disabled) when the line or its control is
    // missing, the control is no fader, or the type needs a stereo line.
    bool Init(Mixer* mixer, MixerDestination destination, MixerSource source, std::uint32_t controlType,
              Type type);
    // Drops the binding: disabled, the slider where it is.
    void Unbind();

    bool IsEnabled() const { return enabled_; }
    int Position() const { return position_; }
    int SliderMaximum() const { return steps_; }
    double Balance() const { return balance_; }
    MixerLine* Line() const { return line_; }

    // The slider follows the control's values (also on a change notice).
    void SetHVSliderPos();
    // The user moved the slider: write its value to the control.
    void MoveSlider(int position);
    void SetFaderValue();

    // The line's mute; 0 when unbound.
    int GetMute() const { return line_ ? line_->mute() : 0; }
    void SetMute(int value) {
        if (line_) line_->setMute(value);
    }

private:
    bool vertical_;
    bool enabled_ = false;
    Type type_ = Type::Main;
    MixerLine* line_ = nullptr;
    int range_ = 0;
    int steps_ = 0;
    int unitsPerStep_ = 1;
    double balance_ = 0;
    int position_ = 0;
    std::vector<int> values_;
};

}  // namespace myravia

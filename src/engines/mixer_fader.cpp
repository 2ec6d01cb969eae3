/*
 * Binds a slider to one fader control of a mixer line and converts between slider steps and the
 * line's per-channel values. Init finds the control and fixes the step size. SetHVSliderPos reads
 * the values into the slider position and the left-right balance. MoveSlider and SetFaderValue
 * turn a position back into values and write them, using the cached values and balance.
 */
#include "mixer_fader.h"

#include <algorithm>

namespace myravia {

bool MixerFader::Init(Mixer* mixer, MixerDestination destination, MixerSource source,
                      std::uint32_t controlType, Type type) {
    Unbind();
    if (type == Type::Balance) position_ = steps_ / 2;
    // Only control types from 0x50000000 to 0x5FFFFFFF count as faders; Volume lies in this range,
    // Mute does not.
    if (controlType < 0x50000000u || controlType > 0x5FFFFFFFu) return false;
    const int t = static_cast<int>(type);
    if (t < 0 || t > 3) return false;
    MixerLine* line = mixer ? mixer->findLine(destination, source, controlType) : nullptr;
    if (!line || line->channels() < 1 || line->steps() <= 0 || line->maximum() <= line->minimum())
        return false;
    type_ = type;
    range_ = line->maximum() - line->minimum();
    steps_ = line->steps();
    // Value units per slider step, never below 1: a range of 65535 over 100 steps gives 655.
    unitsPerStep_ = std::max(1, range_ / steps_);
    if (type == Type::Balance) position_ = steps_ / 2;
    // Left, Right and Balance need two channels; on a mono line the fader stays unbound.
    if (type != Type::Main && line->channels() < 2) return false;
    line_ = line;
    // A line whose values cannot be read is still bound and Init returns true, but the fader stays
    // disabled.
    if (line_->read(values_)) {
        enabled_ = true;
        SetHVSliderPos();
    }
    return true;
}

void MixerFader::Unbind() {
    enabled_ = false;
    line_ = nullptr;
    values_.clear();
}

void MixerFader::SetHVSliderPos() {
    if (!line_ || !line_->read(values_) || values_.empty()) return;
    int x = values_[0];
    if (values_.size() >= 2) {
        const int l = values_[0];
        const int r = values_[1];
        x = std::max(l, r);
        // The balance runs from -1 (left only) to 1 (right only): left 100 and right 50 give -0.5.
        // It keeps its old value when both values are 0 or less.
        if (x > 0) balance_ = static_cast<double>(r - l) / x;
        if (type_ == Type::Left) x = l;
        else if (type_ == Type::Right)
            x = r;
    }
    int pos = position_;
    if (type_ == Type::Balance) {
        // Balance -0.5 over 100 steps gives position 25; a centred balance gives steps / 2.
        if (x > 0) pos = static_cast<int>((balance_ + 1) * steps_ * 0.5);
    } else {
        pos = (x - line_->minimum()) / unitsPerStep_;
    }
    pos = std::clamp(pos, 0, steps_);
    position_ = vertical_ ? steps_ - pos : pos;
}

void MixerFader::MoveSlider(int position) {
    position_ = std::clamp(position, 0, steps_);
    SetFaderValue();
}

void MixerFader::SetFaderValue() {
    if (!line_ || !enabled_) return;
    if (values_.empty() && !line_->read(values_)) return;
    const int pos = vertical_ ? steps_ - position_ : position_;
    const int a = pos * unitsPerStep_;
    const int base = line_->minimum();
    const bool stereo = values_.size() >= 2;
    switch (type_) {
    case Type::Left: values_[0] = base + a; break;
    case Type::Right:
        if (stereo) values_[1] = base + a;
        break;
    case Type::Main:
        if (!stereo) {
            values_[0] = base + a;
        } else if (balance_ > 0) {
            values_[1] = base + a;
            values_[0] = base + static_cast<int>((1 - balance_) * a);
        } else {
            values_[0] = base + a;
            values_[1] = base + static_cast<int>(a * (1 + balance_));
        }
        break;
    case Type::Balance: {
        if (!stereo) break;
        const double d = range_;
        const int e = std::max(values_[0], values_[1]) - base;
        // The louder channel's level e stays and the other falls off away from the centre: range
        // 100, a = 75 and e = 60 give a left of base + 30.
        if (a > d / 2) {
            values_[1] = base + e;
            values_[0] = base + static_cast<int>(2 * e * (1 - a / d));
        } else {
            values_[1] = base + static_cast<int>(2 * e * a / d);
            values_[0] = base + e;
        }
        break;
    }
    }
    line_->write(values_);
}

}  // namespace myravia

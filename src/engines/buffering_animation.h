#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

#include <vector>

namespace myravia {

struct AnimationFrames;

// The animation shown over the picture area while a stream buffers: the
// user's own clip when one is given, else a ring of dots drawn here.
class BufferingAnimation : public QWidget {
    Q_OBJECT
public:
    explicit BufferingAnimation(QWidget* parent = nullptr);

    // Shows these frames, centred on black, at their own pace.
    void SetClip(const AnimationFrames& clip);
    bool HasClip() const { return !clip_.empty(); }
    int FrameCount() const { return HasClip() ? static_cast<int>(clip_.size()) : kFrames; }

    // Plays from the first frame to the last, repeatedly.
    void Play();
    void Stop();
    bool IsPlaying() const { return timer_.isActive(); }
    int Frame() const { return frame_; }

    static constexpr int kFrames = 12;
    static constexpr int kFrameMs = 80;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer timer_;
    int frame_ = 0;
    std::vector<QImage> clip_;
    int clipFrameMs_ = kFrameMs;
};

}  // namespace myravia

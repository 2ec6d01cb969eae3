#pragma once

#include <QBasicTimer>
#include <QWidget>

namespace myravia {

// The animation shown over the picture area while a stream buffers.
class BufferingAnimation : public QWidget {
    Q_OBJECT
public:
    explicit BufferingAnimation(QWidget* parent = nullptr);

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
};

}  // namespace myravia

#pragma once

#include <QBasicTimer>
#include <QImage>
#include <QWidget>

namespace myravia {

// The picture shown while the main window makes itself on a start without a
// command line: 2000 ms, or until any key or mouse button is pressed (that
// press is swallowed).
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimerId = 1;
    static constexpr int kDurationMs = 2000;
    static constexpr int kBitmap = 202;

    explicit SplashScreen(QWidget* repaintWhenGone = nullptr);
    ~SplashScreen() override;

    // The splash picture (drawn, not loaded).
    static QImage Picture();
    bool IsShowing() const { return isVisible(); }

signals:
    void Gone();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Dismiss();

    QImage picture_;
    QBasicTimer timer_;
    QWidget* repaint_;
};

}  // namespace myravia

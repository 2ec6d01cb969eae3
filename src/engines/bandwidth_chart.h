#pragma once

#include <QWidget>

#include "engines/bandwidth_samples.h"

namespace myravia {

// A scrolling line chart of the latest bandwidth samples, newest at the
// right, with the value range on the left and the time axis below.
class BandwidthChart : public QWidget {
    Q_OBJECT
public:
    explicit BandwidthChart(QWidget* parent = nullptr);

    void SetSamples(const BandwidthSamples* samples) {
        samples_ = samples;
        update();
    }
    static constexpr int kPixelsPerSample = 5;
    static constexpr int kPrecision = 0;

    // The plot area inside the widget for the current range.
    QRect PlotRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const BandwidthSamples* samples_ = nullptr;
};

}  // namespace myravia

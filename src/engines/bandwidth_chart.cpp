/*
 * Paints the bandwidth chart from a BandwidthSamples it only points to: a black background, a
 * green frame with dotted quarter lines, white axis labels, then the samples as a yellow line.
 * PlotRect and paintEvent read the same lower and upper values, and both use 0..1000 without
 * samples, so the margin, labels and line agree. Samples are drawn newest first from the right
 * edge, kPixelsPerSample apart.
 */
#include "engines/bandwidth_chart.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace myravia {

BandwidthChart::BandwidthChart(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 120);
}

QRect BandwidthChart::PlotRect() const {
    const double lower = samples_ ? samples_->lower() : 0;
    const double upper = samples_ ? samples_->upper() : 1000;
    // digits gives floor(log10|v|) for |v| of at least 1, else 0. For example, upper 1000 gives 3,
    // so the left margin is 6 * (3 + 0 + 4) = 42 pixels.
    auto digits = [](double v) { return std::fabs(v) < 1 ? 0 : static_cast<int>(std::log10(std::fabs(v))); };
    const int n = std::max(digits(lower), digits(upper));
    const int left = 6 * (n + kPrecision + 4);
    // The margins are 10 pixels above, 11 on the right and 26 below, which leaves room for the
    // time-axis labels.
    return QRect(QPoint(left, 10), QPoint(width() - 11, height() - 26));
}

void BandwidthChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRect plot = PlotRect();
    const double lower = samples_ ? samples_->lower() : 0;
    const double upper = samples_ ? samples_->upper() : 1000;

    // Grid: a frame and dotted lines at the quarters.
    p.setPen(QColor(0, 128, 0));
    p.drawRect(plot);
    for (int q = 1; q < 4; ++q) {
        const int y = plot.top() + plot.height() * q / 4;
        for (int x = plot.left(); x <= plot.right(); x += 4) p.drawPoint(x, y);
    }

    QFont font("Arial");
    font.setPixelSize(14);
    font.setWeight(QFont::Light);
    p.setFont(font);
    p.setPen(Qt::white);
    const int labelW = plot.left() - 4;
    p.drawText(QRect(0, plot.top() - 7, labelW, 14), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(upper, 'f', kPrecision));
    p.drawText(QRect(0, plot.bottom() - 7, labelW, 14), Qt::AlignRight | Qt::AlignVCenter,
               QString::number(lower, 'f', kPrecision));
    // This is how many samples fit across the plot, shown at the right end of the time axis; for
    // example, a 300-pixel-wide plot gives 60.
    const int fit = plot.width() / kPixelsPerSample;
    p.drawText(QRect(plot.left(), plot.bottom() + 2, 40, 14), Qt::AlignLeft, "0");
    p.drawText(QRect(plot.right() - 40, plot.bottom() + 2, 40, 14), Qt::AlignRight, QString::number(fit));
    p.drawText(QRect(plot.left(), plot.bottom() + 2, plot.width(), 14), Qt::AlignHCenter, tr("Seconds"));
    p.save();
    p.translate(10, plot.center().y());
    p.rotate(-90);
    p.drawText(QRect(-30, -7, 60, 14), Qt::AlignCenter, "Kbps");
    p.restore();

    // A segment needs two samples, and upper must exceed lower or yOf would divide by zero or
    // flip.
    if (!samples_ || samples_->samples().size() < 2 || upper <= lower) return;
    p.setClipRect(plot);
    p.setPen(QPen(QColor(255, 255, 0), 1));
    // Maps values linearly, so lower lands on the plot's bottom edge and upper on its top.
    auto yOf = [&](double v) { return plot.bottom() - (v - lower) * plot.height() / (upper - lower); };
    const auto& s = samples_->samples();  // newest first
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        // Segment i joins sample i+1 on the left to sample i on the right. Once a segment's right
        // end is left of the plot, every older one is too, so the loop stops.
        const double x1 = plot.right() - static_cast<double>(i) * kPixelsPerSample;
        const double x0 = x1 - kPixelsPerSample;
        if (x1 < plot.left()) break;
        p.drawLine(QPointF(x0, yOf(s[i + 1])), QPointF(x1, yOf(s[i])));
    }
}

}  // namespace myravia

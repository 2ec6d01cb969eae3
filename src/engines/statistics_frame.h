#pragma once

#include <QWidget>

#include <functional>

#include "engines/bandwidth_figures.h"
#include "engines/statistics_reading.h"

class QLabel;
class QTabWidget;
class QTimer;

namespace myravia {

class BandwidthChart;

// The "Statistics" tool window: the "Player Diagnostics" sheet with the
// Bandwidth and Network pages, refreshed once a second from the media view
// while it is open. Closing only hides it; the close is accepted, since a
// refused one would also refuse the application's quit.
class StatisticsFrame : public QWidget {
    Q_OBJECT
public:
    using Reader = std::function<StatisticsReading()>;

    explicit StatisticsFrame(Reader reader, QWidget* parent = nullptr);

    // Shows the frame on its first page when hidden; raises it otherwise.
    void Open();
    // The player pane's texts: 0 clears protocol and error correction,
    // 1 sets the protocol, 2 the error correction.
    void SetNetworkText(int which, const QString& text);

    // One tick of each page (the timers call these).
    void TickBandwidth();
    void TickNetwork();

    QTabWidget* Sheet() const { return sheet_; }
    const BandwidthFigures& Figures() const { return figures_; }
    QLabel* Field(const char* name) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* MakeBandwidthPage();
    QWidget* MakeNetworkPage();

    Reader reader_;
    BandwidthFigures figures_;
    QTabWidget* sheet_ = nullptr;
    BandwidthChart* chart_ = nullptr;
    QTimer* bandwidthTimer_ = nullptr;
    QTimer* networkTimer_ = nullptr;
};

}  // namespace myravia

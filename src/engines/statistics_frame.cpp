/*
 * Builds the Statistics tool window with Bandwidth and Network pages of named labels and refreshes
 * them from the Reader. Two one-second timers run only while the window is shown, and each tick
 * calls the reader once. TickBandwidth feeds the reading to figures_, whose samples the chart
 * draws directly. TickNetwork formats its own reading through NetworkFigures. Labels are found
 * again by object name through Field, so the names in the page builders and in the tick methods
 * must match.
 */
#include "engines/statistics_frame.h"

#include "engines/window_placement.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "engines/bandwidth_chart.h"
#include "engines/network_figures.h"

namespace myravia {

namespace {
// Each value label starts as "Unknown", can be selected for copying, and carries the given object
// name so that Field can find it later.
QLabel* addField(QWidget* page, QFormLayout* form, const QString& caption, const char* name) {
    auto* label = new QLabel(QObject::tr("Unknown"), page);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
    return label;
}
}  // namespace

// A tool window with only a title and a close button. The timers are created stopped and start in
// showEvent.
StatisticsFrame::StatisticsFrame(Reader reader, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      reader_(std::move(reader)) {
    setWindowTitle(tr("Statistics"));
    auto* layout = new QVBoxLayout(this);
    sheet_ = new QTabWidget(this);
    sheet_->setObjectName("Player Diagnostics");
    sheet_->addTab(MakeBandwidthPage(), tr("Bandwidth"));
    sheet_->addTab(MakeNetworkPage(), tr("Network"));
    layout->addWidget(sheet_);

    bandwidthTimer_ = new QTimer(this);
    bandwidthTimer_->setInterval(1000);
    connect(bandwidthTimer_, &QTimer::timeout, this, &StatisticsFrame::TickBandwidth);
    networkTimer_ = new QTimer(this);
    networkTimer_->setInterval(1000);
    connect(networkTimer_, &QTimer::timeout, this, &StatisticsFrame::TickNetwork);
    resize(380, 330);
}

QWidget* StatisticsFrame::MakeBandwidthPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    chart_ = new BandwidthChart(page);
    // The chart reads the samples held by figures_, so a tick only has to repaint it.
    chart_->SetSamples(&figures_.chart());
    layout->addWidget(chart_, 1);
    auto* form = new QFormLayout;
    addField(page, form, tr("Encoded at:"), "encoded");
    addField(page, form, tr("Current:"), "current");
    addField(page, form, tr("Average:"), "average");
    addField(page, form, tr("Minimum:"), "minimum");
    addField(page, form, tr("Maximum:"), "maximum");
    addField(page, form, tr("Connection:"), "connection");
    layout->addLayout(form);
    return page;
}

QWidget* StatisticsFrame::MakeNetworkPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    // Protocol and error correction start blank instead of "Unknown".
    addField(page, form, tr("Protocol:"), "protocol")->setText(QString());
    addField(page, form, tr("Error Correction:"), "errorCorrection")->setText(QString());
    addField(page, form, tr("Received:"), "received");
    addField(page, form, tr("Recovered:"), "recovered");
    addField(page, form, tr("Lost:"), "lost");
    addField(page, form, tr("Late:"), "late");
    addField(page, form, tr("Total:"), "total");
    addField(page, form, tr("Quality:"), "quality");
    return page;
}

// Looks the label up by object name under this frame; a name not given in the page builders yields
// null.
QLabel* StatisticsFrame::Field(const char* name) const { return findChild<QLabel*>(name); }

// The first page is selected and the window centred only when it becomes visible. Raising and
// activating happen on every call.
void StatisticsFrame::Open() {
    if (!isVisible()) {
        sheet_->setCurrentIndex(0);
        WindowPlacement::CentreOnOwnerOnce(*this);
        show();
    }
    raise();
    activateWindow();
}

// Any other value of which changes nothing.
void StatisticsFrame::SetNetworkText(int which, const QString& text) {
    if (which == 0) {
        Field("protocol")->clear();
        Field("errorCorrection")->clear();
    } else if (which == 1) {
        Field("protocol")->setText(text);
    } else if (which == 2) {
        Field("errorCorrection")->setText(text);
    }
}

void StatisticsFrame::TickBandwidth() {
    if (!reader_) return;
    // moved tells whether the chart's samples changed; the chart is repainted only then.
    const bool moved = figures_.tick(reader_());
    Field("encoded")->setText(QString::fromStdString(figures_.encodedAt()));
    Field("current")->setText(QString::fromStdString(figures_.current()));
    Field("average")->setText(QString::fromStdString(figures_.average()));
    Field("minimum")->setText(QString::fromStdString(figures_.minimum()));
    Field("maximum")->setText(QString::fromStdString(figures_.maximum()));
    Field("connection")->setText(QString::fromStdString(figures_.connection()));
    if (moved) chart_->update();
}

void StatisticsFrame::TickNetwork() {
    if (!reader_) return;
    // Reads the view again instead of sharing the bandwidth tick's reading, so the reader runs
    // twice each second.
    const NetworkFigures f = NetworkFigures::From(reader_());
    Field("protocol")->setText(QString::fromStdString(f.protocol));
    Field("errorCorrection")->setText(QString::fromStdString(f.errorCorrection));
    Field("received")->setText(QString::fromStdString(f.received));
    Field("recovered")->setText(QString::fromStdString(f.recovered));
    Field("lost")->setText(QString::fromStdString(f.lost));
    Field("late")->setText(QString::fromStdString(f.late));
    Field("total")->setText(QString::fromStdString(f.total));
    Field("quality")->setText(QString::fromStdString(f.quality));
}

// The pages read the player only while someone can see them.
void StatisticsFrame::showEvent(QShowEvent*) {
    bandwidthTimer_->start();
    networkTimer_->start();
}

// Hiding stops both timers, so a hidden frame never calls the reader.
void StatisticsFrame::hideEvent(QHideEvent*) {
    bandwidthTimer_->stop();
    networkTimer_->stop();
}

}  // namespace myravia

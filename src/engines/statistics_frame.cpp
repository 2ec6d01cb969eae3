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
QLabel* Field(QWidget* page, QFormLayout* form, const QString& caption, const char* name) {
    auto* label = new QLabel(QObject::tr("Unknown"), page);
    label->setObjectName(name);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
    return label;
}
}  // namespace

StatisticsFrame::StatisticsFrame(Reader reader, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), reader_(std::move(reader)) {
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
    chart_->SetSamples(&figures_.chart());
    layout->addWidget(chart_, 1);
    auto* form = new QFormLayout;
    Field(page, form, tr("Encoded at:"), "encoded");
    Field(page, form, tr("Current:"), "current");
    Field(page, form, tr("Average:"), "average");
    Field(page, form, tr("Minimum:"), "minimum");
    Field(page, form, tr("Maximum:"), "maximum");
    Field(page, form, tr("Connection:"), "connection");
    layout->addLayout(form);
    return page;
}

QWidget* StatisticsFrame::MakeNetworkPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    Field(page, form, tr("Protocol:"), "protocol")->setText(QString());
    Field(page, form, tr("Error Correction:"), "errorCorrection")->setText(QString());
    Field(page, form, tr("Received:"), "received");
    Field(page, form, tr("Recovered:"), "recovered");
    Field(page, form, tr("Lost:"), "lost");
    Field(page, form, tr("Late:"), "late");
    Field(page, form, tr("Total:"), "total");
    Field(page, form, tr("Quality:"), "quality");
    return page;
}

QLabel* StatisticsFrame::field(const char* name) const { return findChild<QLabel*>(name); }

void StatisticsFrame::Open() {
    if (!isVisible()) {
        sheet_->setCurrentIndex(0);
        WindowPlacement::CentreOnOwnerOnce(*this);
        show();
    }
    raise();
    activateWindow();
}

void StatisticsFrame::SetNetworkText(int which, const QString& text) {
    if (which == 0) {
        field("protocol")->clear();
        field("errorCorrection")->clear();
    } else if (which == 1) {
        field("protocol")->setText(text);
    } else if (which == 2) {
        field("errorCorrection")->setText(text);
    }
}

void StatisticsFrame::TickBandwidth() {
    if (!reader_) return;
    const bool moved = figures_.Tick(reader_());
    field("encoded")->setText(QString::fromStdString(figures_.encodedAt()));
    field("current")->setText(QString::fromStdString(figures_.current()));
    field("average")->setText(QString::fromStdString(figures_.average()));
    field("minimum")->setText(QString::fromStdString(figures_.minimum()));
    field("maximum")->setText(QString::fromStdString(figures_.maximum()));
    field("connection")->setText(QString::fromStdString(figures_.connection()));
    if (moved) chart_->update();
}

void StatisticsFrame::TickNetwork() {
    if (!reader_) return;
    const NetworkFigures f = NetworkFigures::From(reader_());
    field("protocol")->setText(QString::fromStdString(f.protocol));
    field("errorCorrection")->setText(QString::fromStdString(f.errorCorrection));
    field("received")->setText(QString::fromStdString(f.received));
    field("recovered")->setText(QString::fromStdString(f.recovered));
    field("lost")->setText(QString::fromStdString(f.lost));
    field("late")->setText(QString::fromStdString(f.late));
    field("total")->setText(QString::fromStdString(f.total));
    field("quality")->setText(QString::fromStdString(f.quality));
}

// The pages read the player only while someone can see them.
void StatisticsFrame::showEvent(QShowEvent*) {
    bandwidthTimer_->start();
    networkTimer_->start();
}

void StatisticsFrame::hideEvent(QHideEvent*) {
    bandwidthTimer_->stop();
    networkTimer_->stop();
}

}  // namespace myravia

/*
 * Builds the Properties tool window: three tabbed pages of read-only fields and a codec list. The
 * active page is filled from a fresh reading each time a tab is chosen or the window opens. Fields
 * are found again by object name, so the names given when a page is built must match those used
 * when it is filled. Web addresses go out only through the opener, and only when
 * ClipProperties::IsWebAddress accepts them.
 */
#include "engines/properties_frame.h"

#include "engines/window_placement.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace myravia {

namespace {
// Adds a captioned read-only line edit; Set and Text later find it by its object name.
QLineEdit* Field(QWidget* page, QFormLayout* form, const QString& caption, const char* name) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    form->addRow(caption, edit);
    return edit;
}
}  // namespace

// The tool-window flags give a title bar and a close button only.
PropertiesFrame::PropertiesFrame(Reader reader, Opener opener, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), reader_(std::move(reader)),
      opener_(std::move(opener)) {
    setWindowTitle(tr("Properties"));
    auto* layout = new QVBoxLayout(this);
    sheet_ = new QTabWidget(this);
    sheet_->addTab(MakeClipPage(), tr("Clip"));
    sheet_->addTab(MakeDetailsPage(), tr("Details"));
    sheet_->addTab(MakeAdvancedPage(), tr("Advanced"));
    layout->addWidget(sheet_);
    // Switching tabs refills the new current page; indexes follow the addTab order: Clip 0,
    // Details 1, Advanced 2.
    connect(sheet_, &QTabWidget::currentChanged, this, &PropertiesFrame::FillPage);
    resize(400, 360);
}

QWidget* PropertiesFrame::MakeClipPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    Field(page, form, tr("Name:"), "name");
    Field(page, form, tr("Location:"), "location");
    Field(page, form, tr("Clip:"), "clip");
    Field(page, form, tr("Author:"), "author");
    Field(page, form, tr("Copyright:"), "copyright");
    Field(page, form, tr("Rating:"), "rating");
    Field(page, form, tr("Description:"), "description");
    moreInfo_ = new QPushButton(tr("&More Info"), page);
    // Stays disabled until FillPage finds a usable address for the Clip page.
    moreInfo_->setEnabled(false);
    connect(moreInfo_, &QPushButton::clicked, this, [this] {
        // The address is checked again when the button is pressed, and nothing happens without an
        // opener.
        if (opener_ && ClipProperties::IsWebAddress(moreInfoUrl_)) opener_(moreInfoUrl_);
    });
    form->addRow(QString(), moreInfo_);
    return page;
}

QWidget* PropertiesFrame::MakeDetailsPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    Field(page, form, tr("Name:"), "detailsName");
    Field(page, form, tr("Type:"), "type");
    Field(page, form, tr("Size:"), "size");
    Field(page, form, tr("Media Length:"), "length");
    Field(page, form, tr("Video Size:"), "videoSize");
    Field(page, form, tr("Creation Date:"), "created");
    return page;
}

QWidget* PropertiesFrame::MakeAdvancedPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    codecs_ = new QTreeWidget(page);
    codecs_->setRootIsDecorated(false);
    codecs_->setSelectionBehavior(QAbstractItemView::SelectRows);
    codecs_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    codecs_->setHeaderLabels({tr("Installed"), tr("Codec"), tr("More Information")});
    // The hidden third column holds each codec's address, which OpenSelectedCodecPages reads.
    codecs_->setColumnHidden(2, true);
    // A double click opens the pages of every selected row, not only the row clicked.
    connect(codecs_, &QTreeWidget::itemDoubleClicked, this, [this] { OpenSelectedCodecPages(); });
    layout->addWidget(codecs_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    moreInformation_ = new QPushButton(tr("&More Information"), page);
    connect(moreInformation_, &QPushButton::clicked, this, &PropertiesFrame::OpenSelectedCodecPages);
    row->addWidget(moreInformation_);
    layout->addLayout(row);
    return page;
}

// Gives an empty string when no field has that name.
QString PropertiesFrame::Text(const char* name) const {
    const auto* edit = findChild<QLineEdit*>(name);
    return edit ? edit->text() : QString();
}

void PropertiesFrame::Set(const char* name, const std::string& value) {
    if (auto* edit = findChild<QLineEdit*>(name)) {
        edit->setText(QString::fromStdString(value));
        // Shows the start of a long value rather than its end.
        edit->setCursorPosition(0);
    }
}

void PropertiesFrame::FillPage(int index) {
    if (!reader_) return;
    // The reader is called on every fill, so each page shows the clip as it is at that moment.
    const ClipProperties::Reading r = reader_();
    if (index == 0) {
        const ClipProperties::ClipPage p = ClipProperties::Clip(r);
        moreInfoUrl_ = r.moreInfoUrl;
        // Enabled only when pressing it opens something.
        moreInfo_->setEnabled(p.moreInfo && ClipProperties::IsWebAddress(r.moreInfoUrl));
        Set("name", p.name);
        Set("location", p.location);
        Set("clip", p.clip);
        Set("author", p.author);
        Set("copyright", p.copyright);
        Set("rating", p.rating);
        Set("description", p.description);
    } else if (index == 1) {
        const ClipProperties::DetailsPage p = ClipProperties::Details(r);
        Set("detailsName", p.name);
        Set("type", p.type);
        Set("size", p.size);
        Set("length", p.length);
        Set("videoSize", p.videoSize);
        Set("created", p.created);
    } else if (index == 2) {
        // The list is rebuilt from scratch, so rows from an earlier clip never remain.
        codecs_->clear();
        bool anyPage = false;
        for (const ClipProperties::CodecRow& row : ClipProperties::Codecs(r)) {
            anyPage = anyPage || ClipProperties::IsWebAddress(row.url);
            codecs_->addTopLevelItem(
                new QTreeWidgetItem({QString::fromStdString(row.installed), QString::fromStdString(row.codec),
                                     QString::fromStdString(row.url)}));
        }
        // The button is enabled when at least one codec has a web address.
        moreInformation_->setEnabled(anyPage);
        // The first row is made current, so the button has a selection to act on.
        if (codecs_->topLevelItemCount() > 0) codecs_->setCurrentItem(codecs_->topLevelItem(0));
        SizeCodecColumns();
    }
}

void PropertiesFrame::OpenSelectedCodecPages() {
    if (!opener_) return;
    // Each selected row with a web address is opened; rows without one are passed over.
    for (const QTreeWidgetItem* item : codecs_->selectedItems()) {
        const std::string address = item->text(2).toStdString();
        if (ClipProperties::IsWebAddress(address)) opener_(address);
    }
}

void PropertiesFrame::SizeCodecColumns() {
    const int w = codecs_->viewport()->width();
    // The Installed and Codec columns take 30 and 65 percent of the visible width; the address
    // column is hidden.
    codecs_->setColumnWidth(0, w * 30 / 100);
    codecs_->setColumnWidth(1, w * 65 / 100);
}

void PropertiesFrame::Open() {
    if (!isVisible()) {
        // setCurrentIndex emits currentChanged, and so fills the Clip page, only when the index
        // actually changes.
        const bool first = sheet_->currentIndex() == 0;
        sheet_->setCurrentIndex(0);
        if (first) FillPage(0);  // no change signal when already there
        WindowPlacement::CentreOnOwnerOnce(*this);
        show();
    }
    // A frame that is already open is brought to the front and keeps its current page.
    raise();
    activateWindow();
}

void PropertiesFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Keeps the codec columns in proportion to the new width.
    SizeCodecColumns();
}

}  // namespace myravia

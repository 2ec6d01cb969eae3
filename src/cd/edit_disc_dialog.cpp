/*
 * Builds the modal "Edit/View CD" dialog from a disc record: album and artist fields on top, then
 * one line edit per track in a scroll area, with OK and Cancel. The constructor fills the fields
 * from the record. edited() later copies the stored record and replaces album, artist and the
 * track titles with the cleaned texts of the fields, so the record's other members pass through
 * unchanged.
 */
#include "cd/edit_disc_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace myravia {

EditDiscDialog::EditDiscDialog(const CddbDisc& disc, int trackCount, QWidget* parent)
    : QDialog(parent), disc_(disc), album_(new QLineEdit(this)), artist_(new QLineEdit(this)) {
    setWindowTitle(QStringLiteral("Edit/View CD"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    album_->setObjectName(QStringLiteral("album"));
    album_->setText(QString::fromStdString(disc.title));
    artist_->setObjectName(QStringLiteral("artist"));
    artist_->setText(QString::fromStdString(disc.artist));
    head->addRow(QStringLiteral("Album:"), album_);
    head->addRow(QStringLiteral("Artist:"), artist_);
    layout->addLayout(head);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* tracks = new QWidget(scroll);
    auto* form = new QFormLayout(tracks);
    // The track count is clamped to 0..CddbClient::kMaxTracks, so a negative count gives no rows
    // and a larger one stops at the client's limit.
    const int count = std::min(std::max(trackCount, 0), CddbClient::kMaxTracks);
    for (int i = 0; i < count; ++i) {
        auto* edit = new QLineEdit(tracks);
        // The placeholder is padded to two digits while the object name is not; for example, track
        // 3 shows "Track03" and is named "track3".
        const QString plain = QStringLiteral("Track%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        edit->setObjectName(QStringLiteral("track%1").arg(i + 1));
        edit->setPlaceholderText(plain);
        // Rows past the end of the record's titles start empty, and record titles beyond the row
        // count get no row.
        if (static_cast<std::size_t>(i) < disc.trackTitles.size())
            edit->setText(QString::fromStdString(disc.trackTitles[static_cast<std::size_t>(i)]));
        form->addRow(QStringLiteral("%1:").arg(i + 1), edit);
        titles_.push_back(edit);
    }
    scroll->setWidget(tracks);
    layout->addWidget(scroll);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(420, 480);
}

CddbDisc EditDiscDialog::edited() const {
    CddbDisc out = disc_;
    out.title = CddbClient::cleanText(album_->text().toStdString());
    out.artist = CddbClient::cleanText(artist_->text().toStdString());
    // The list is rebuilt from the rows, so its length becomes the row count and titles with no
    // row are dropped.
    out.trackTitles.clear();
    for (const QLineEdit* edit : titles_)
        out.trackTitles.push_back(CddbClient::cleanText(edit->text().toStdString()));
    return out;
}

}  // namespace myravia

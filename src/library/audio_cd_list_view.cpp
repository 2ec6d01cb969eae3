/*
 * Fills the Audio CD folder of the library tree from the disc in the drive and keeps the list in
 * step with it. showNode triggers readDisc, which removes the previous disc's track entries, reads
 * the disc through the device built by setCdService, appends one entry per track and starts a
 * lookup whose answer arrives through a callback. A generation counter makes that callback ignore
 * answers that belong to an earlier read. refreshing_ stops the list's own refresh from reading
 * the disc again, and a device failure during queued play clears the queue and selects the folder
 * so the disc is read again. While no tracks are listed, paintEvent draws the kept reason below
 * the rows.
 */
#include "audio_cd_list_view.h"

#include "cd/cd_audio_device.h"
#include "cd/cd_track_list.h"
#include "cd/disc_lookup_service.h"
#include "media/track_address.h"
#include "library/media_library_pane.h"
#include "media/cd_service.h"

#include <QHeaderView>
#include <QMenu>

#include <algorithm>
#include <QPainter>
#include <QPointer>

namespace myravia {

AudioCdListView::AudioCdListView(MediaLibraryPane& pane, int controlId, QWidget* parent)
    : MediaListView(pane, PlayQueue::Style::Playlist, controlId, parent) {
    model().setCdColumns(true);
}

AudioCdListView::~AudioCdListView() = default;

void AudioCdListView::setCdService(std::unique_ptr<CdService> service,
                                   std::function<std::string()> devicePath) {
    // The old device is dropped before the service it was made from is replaced, since each device
    // is built on *service_.
    device_.reset();
    service_ = std::move(service);
    if (service_) device_ = std::make_unique<CdAudioDevice>(*service_, std::move(devicePath));
}

bool AudioCdListView::readDisc(LibraryTree::Node* folder) {
    if (!folder) return false;
    ++generation_;  // an answer for an earlier read no longer applies
    recognised_ = false;
    LibraryTree& tree = pane().tree();
    // The tracks of the last disc go; the folder's playlists stay.
    std::vector<MediaEntry*> old;
    for (MediaEntry* e : folder->folder.entries()) {
        if (e->flags & MediaEntry::kCdTrack) old.push_back(e);
    }
    // Removal happens after the scan, so the entry list is not changed while the loop walks it.
    for (MediaEntry* e : old) tree.removeEntry(folder->folder, e);
    // The old tracks are already gone at this point, so with no device the folder shows only its
    // playlists and the reason.
    if (!device_) {
        reason_ = QStringLiteral("No CD device is available.");
        return false;
    }
    CdTrackList::Disc disc = CdTrackList::ReadDisc(*device_);
    if (!disc.ok) {
        reason_ = QString::fromStdString(disc.error);
        return false;
    }
    reason_.clear();
    // The track entries move into the folder; the track count and TOC from the same read go to the
    // lookup.
    for (auto& entry : disc.entries) folder->folder.append(std::move(entry));
    lookUp(folder, disc.trackCount, disc.toc);
    return true;
}

void AudioCdListView::lookUp(LibraryTree::Node* folder, int trackCount, const DiscToc& toc) {
    // With no lookup, or one whose prepare fails, the generic track names stay and recognised_
    // stays false.
    if (!lookup_ || !lookup_->prepare()) return;
    // The QPointer and the copied generation let the callback return if the view is gone or
    // another read has started. For example, an answer for generation 3 that arrives after
    // generation 4 changes nothing, and an empty answer also leaves the titles alone.
    QPointer<AudioCdListView> self(this);
    const int generation = generation_;
    lookup_->lookUpDisc(toc, trackCount, [self, generation, folder](std::vector<TrackRecord> records) {
        if (!self || generation != self->generation_ || records.empty()) return;
        self->recognised_ = true;
        CdTrackList::ApplyLookup(folder->folder.entries(), records);
        // Titles are applied to the entries in any case, but the list is redrawn only while this
        // folder is the one shown.
        if (self->shownNode() == folder) self->refreshList();
    });
}

void AudioCdListView::showNode(LibraryTree::Node* node) {
    // A disc that plays from this list is not read again under it, nor is
    // it read when the list only shows its folder again.
    if (!refreshing_ && node && node == pane().tree().audioCd() && queue().queue().empty()) readDisc(node);
    MediaListView::showNode(node);
}

void AudioCdListView::refreshList() {
    // The flag is set around the base refresh, so a showNode reached from it does not read the
    // disc again.
    refreshing_ = true;
    MediaListView::refreshList();
    refreshing_ = false;
}

void AudioCdListView::notice(PlaybackNotice notice, MediaEntry* entry) {
    MediaListView::notice(notice, entry);
    // Failures in Direct or ListEnded mode leave the queue and the folder as they are.
    if (notice.event == PlaybackEvent::CdDeviceFailure && notice.mode != PlayMode::Direct &&
        notice.mode != PlayMode::ListEnded) {
        // Read again: the disc may have gone.
        queue().clear();
        // With the queue now empty, the check in showNode passes and the folder is read afresh.
        pane().selectNode(pane().tree().audioCd());
    }
}

void AudioCdListView::startDisc(const QString& name) {
    LibraryTree::Node* cd = pane().tree().audioCd();
    if (!cd) return;
    if (shownNode() != cd) pane().selectNode(cd);
    // The rows are taken from the model's list after the folder has been selected.
    const auto& entries = model().list().entries();
    if (name.isEmpty()) {
        playAll();
        return;
    }
    const std::string wanted = name.toStdString();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An exact title match comes first; for example, "Track03" finds its row while the titles
        // are still generic.
        if (entries[i]->title == wanted) {
            playRow(static_cast<int>(i));
            return;
        }
    }
    // With titles from the lookup the name is still the track's file name.
    const int track = TrackAddress::Parse(wanted);
    // track > 0 gates the loop, so a name that TrackAddress::Parse gives no positive track for
    // starts nothing.
    for (std::size_t i = 0; track > 0 && i < entries.size(); ++i) {
        if ((entries[i]->flags & MediaEntry::kCdTrack) && TrackAddress::Parse(entries[i]->file) == track) {
            playRow(static_cast<int>(i));
            return;
        }
    }
}

void AudioCdListView::fillContextMenu(QMenu& menu, int row) {
    MediaListView::fillContextMenu(menu, row);
    for (QAction* a : menu.actions()) {
        const QString text = a->text();
        // Actions are found by their label text, so these three must keep exactly the labels the
        // base menu gives them.
        if (text == QLatin1String("Add to Playlist...") || text == QLatin1String("Save") ||
            text == QLatin1String("Save As New Playlist..."))
            a->setEnabled(true);
    }
}

void AudioCdListView::showMoreInfo() {
    if (lookup_) lookup_->showMoreInfo();
}

void AudioCdListView::editDisc() {
    if (lookup_) lookup_->editDisc();
}

// Each column a third of the list, but never narrower than its heading and
// texts.
void AudioCdListView::setColumnWidths() {
    // The viewport width is used when it is positive; otherwise the view's own width stands in.
    const int client = viewport()->width() > 0 ? viewport()->width() : width();
    for (int c = 0; c < MediaListModel::kCdColumnCount; ++c) {
        // Every CD column is made visible before its width is set.
        setColumnHidden(c, false);
        const int needed = std::max(sizeHintForColumn(c), header()->sectionSizeHint(c));
        // Each column gets client / kCdColumnCount pixels, or more when its heading or contents
        // need more.
        setColumnWidth(c, std::max(client / MediaListModel::kCdColumnCount, needed));
    }
}

void AudioCdListView::resizeEvent(QResizeEvent* event) {
    MediaListView::resizeEvent(event);
    // Widths depend on the viewport width, so they are worked out again after every resize.
    setColumnWidths();
}

bool AudioCdListView::hasTracks() const {
    const LibraryTree::Node* node = shownNode();
    if (!node) return false;
    for (const MediaEntry* e : node->folder.entries())
        if (e->flags & MediaEntry::kCdTrack) return true;
    return false;
}

// Without tracks the list says why, below the folder's playlists.
void AudioCdListView::paintEvent(QPaintEvent* event) {
    MediaListView::paintEvent(event);
    if (reason_.isEmpty() || hasTracks()) return;
    QRect area = viewport()->rect().adjusted(8, 8, -8, -8);
    const int rows = model().rowCount();
    // With rows present, the text starts 8 pixels below the last row; otherwise it starts at the
    // top of the inset area.
    if (rows > 0) area.setTop(visualRect(model().index(rows - 1, 0)).bottom() + 8);
    QPainter p(viewport());
    p.setPen(QColor(0, 200, 0));
    p.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, reason_);
}

}  // namespace myravia

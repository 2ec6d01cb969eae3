#pragma once

#include "library/media_list_view.h"

#include <functional>
#include <memory>
#include <string>

namespace myravia {

class CdAudioDevice;
class CdService;
class DiscLookupService;

// The list of the "Audio CD" folder: reads the disc in the drive each time
// the folder is shown, one entry per track, and plays the tracks one after
// another. Titles come from the disc lookup when one is set; until its
// answer the tracks are "Track01".. by "Unknown".
class AudioCdListView : public MediaListView {
    Q_OBJECT

public:
    AudioCdListView(MediaLibraryPane& pane, int controlId, QWidget* parent = nullptr);
    ~AudioCdListView() override;

    // The device the list reads; devicePath is asked at every read.
    void setCdService(std::unique_ptr<CdService> service, std::function<std::string()> devicePath);
    void setDiscLookup(DiscLookupService* lookup) { lookup_ = lookup; }
    DiscLookupService* discLookup() const { return lookup_; }
    // The lookup recognised the disc now listed.
    bool discRecognised() const { return recognised_; }

    // Fills the folder from the disc; false (the folder without tracks, the
    // reason kept) when there is no audio disc.
    bool readDisc(LibraryTree::Node* folder);
    // Why the list is empty ("" when it is not, or nothing was read).
    const QString& noDiscReason() const { return reason_; }
    // The list shows tracks of a disc.
    bool hasTracks() const;
    // Starts the disc: the track named by title (or "TrackNN"), or the whole
    // list when name is empty.
    void startDisc(const QString& name);
    // "More Info" and "Edit/View CD" of the lookup.
    void showMoreInfo();
    void editDisc();

    void showNode(LibraryTree::Node* node) override;
    void refreshList() override;
    // The base menu, with adding to a playlist and saving as one enabled.
    void fillContextMenu(QMenu& menu, int row) override;
    void notice(PlaybackNotice notice, MediaEntry* entry) override;

protected:
    void setColumnWidths() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void lookUp(LibraryTree::Node* folder, int trackCount, const struct DiscToc& toc);

    std::unique_ptr<CdService> service_;
    std::unique_ptr<CdAudioDevice> device_;
    DiscLookupService* lookup_ = nullptr;
    QString reason_;
    int generation_ = 0;
    bool recognised_ = false;
    bool refreshing_ = false;
};

}  // namespace myravia

#pragma once

#include "base/settings_store.h"
#include "cd/disc_cache.h"
#include "cd/disc_database.h"
#include "cd/disc_lookup_service.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace myravia {

// Album, artist and track titles of an audio CD from a CD database, asked
// on a worker thread and answered on the user-interface thread. Answers are
// kept per disc in the user's cache; "Edit/View CD" changes the kept record.
class DiscLookup : public QObject, public DiscLookupService {
    Q_OBJECT
public:
    // The gnudb service's HTTP CDDB address.
    static constexpr const char* kDefaultServer = "http://gnudb.gnudb.org/~cddb/cddb.cgi";
    // A lookup that has no answer by then ends with its error.
    static constexpr std::chrono::seconds kTimeout{10};
    // The browser pane's window is made at least this large for "More Info".
    static constexpr int kMoreInfoWidth = 511;
    static constexpr int kMoreInfoHeight = 376;

    // What the rest of the player hands in; every member may stay empty.
    struct Hooks {
        // Whether the machine is on line (default: the desktop's answer).
        std::function<bool()> connected;
        // The window that owns the "CDDB" message boxes and dialogs.
        std::function<QWidget*()> owner;
        // Switches the main window to the browser pane (when hidden) and
        // gives back the pane's window.
        std::function<QWidget*()> showBrowserPane;
        // Shows an address in the browser pane.
        std::function<void(const std::string& address)> openAddress;
        // Called after "Edit/View CD" kept new titles, so the list can read
        // the disc again.
        std::function<void()> discEdited;
        // The database for one lookup (default: libcddb on the "CddbServer").
        std::function<std::unique_ptr<DiscDatabase>(const CddbServer&)> database;
        // Where answers are kept (default: "Discs" in the user cache location).
        std::string cacheFolder;
    };

    DiscLookup(SettingsStore settings, Hooks hooks, QObject* parent = nullptr);
    ~DiscLookup() override;

    bool prepare() override;
    void lookUpDisc(const DiscToc& toc, int trackCount,
                    std::function<void(std::vector<TrackRecord>)> done) override;
    void showMoreInfo() override;
    void editDisc() override;

    // For the menus: whether "Edit/View CD" and "More Info" have a disc.
    bool canEditDisc() const { return lastToc_.has_value(); }
    bool hasArtistPage() const { return lastDisc_ && !lastDisc_->artist.empty(); }
    // An audio CD track started: "More Info" when "Options"/"ShowMoreInfo"
    // (default 1) is non-zero.
    void trackStarted();

    // The server from "Options"/"CddbServer"; nothing when the setting is
    // not an HTTP CDDB address.
    std::optional<CddbServer> server() const;
    // The artist page "More Info" opens.
    static std::string artistPageAddress(const std::string& artist);
    // Records for at most trackCount tracks of a disc record.
    static std::vector<TrackRecord> recordsFrom(const CddbDisc& disc, int trackCount);
    // Grows a window smaller than width by height to that size, where it is.
    static void ensureSize(QWidget* window, int width, int height);

private:
    using Done = std::function<void(std::vector<TrackRecord>)>;
    struct Pending;

    // Asks the database on a worker thread; the answer comes to answered().
    void run(std::shared_ptr<Pending> pending);
    void answered(const std::shared_ptr<Pending>& pending);
    // Reads the full record of a match the user chose, or uses the match alone.
    void useMatch(const std::shared_ptr<Pending>& pending, const CddbMatch& m);
    void finish(const DiscToc& toc, int trackCount, const CddbDisc& disc, const Done& done);
    void message(const QString& text, bool warning);

    SettingsStore settings_;
    Hooks hooks_;
    DiscCache cache_;
    // The disc of the last lookup: its table always, its record when found.
    std::optional<DiscToc> lastToc_;
    std::optional<CddbDisc> lastDisc_;
    int lastTrackCount_ = 0;
    // The disc whose failed lookup was last shown: the list reads a disc
    // again each time it shows its folder, and one box per disc is enough
    // until another disc is looked up.
    std::string errorShownFor_;
    // The disc whose matches the user was asked to choose from, and the
    // choice (none when the list was closed): asked once per disc, until
    // another disc is looked up.
    std::string choiceAskedFor_;
    std::optional<CddbMatch> chosenMatch_;
};

}  // namespace myravia

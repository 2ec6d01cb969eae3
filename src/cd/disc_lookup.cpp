/*
 * Titles the CD track list from a local disc cache or, failing that, from the CD database queried
 * on a detached worker thread. lookUpDisc makes the disc current and answers from the cache when
 * it can. Otherwise run sends a Pending to the worker. answered takes the result back on the
 * application thread and lets the user choose among several matches, and useMatch queues a read of
 * the choice. finish caches complete records and gives done one TrackRecord per track. The last
 * table, record, error note and choice are shared with later lookups and editDisc.
 */
#include "cd/disc_lookup.h"

#include "base/app_paths.h"
#include "cd/cddb_disc_database.h"
#include "cd/disc_id.h"
#include "cd/edit_disc_dialog.h"
#include "cd/match_choice_dialog.h"
#include "platform/connection_state.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <thread>

#ifndef MYRAVIA_VERSION
#define MYRAVIA_VERSION "1.0.0"
#endif

namespace myravia {

namespace {

std::string defaultCacheFolder() {
    return QDir::cleanPath(
               QDir(QString::fromStdString(AppPaths::cacheDir())).filePath(QStringLiteral("../Discs")))
        .toStdString();
}

bool sameToc(const DiscToc& a, const DiscToc& b) {
    return a.trackOffsets == b.trackOffsets && a.leadOutOffset == b.leadOutOffset;
}

std::string plainTrackName(int number) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Track%.02d", number);
    return buf;
}

}  // namespace

// One question to the database, carried to the worker thread and back.
struct DiscLookup::Pending {
    DiscToc toc;
    int trackCount = 0;
    Done done;
    std::optional<CddbMatch> match;  // set: read this match; else query
    bool ok = false;
    DiscQueryResult result;
    CddbDisc disc;
    CddbError error;
};

DiscLookup::DiscLookup(SettingsStore settings, Hooks hooks, QObject* parent)
    : QObject(parent), settings_(std::move(settings)), hooks_(std::move(hooks)),
      cache_(hooks_.cacheFolder.empty() ? defaultCacheFolder() : hooks_.cacheFolder) {
    // Missing hooks fall back to the system's connection state and to a CddbDiscDatabase limited
    // by kTimeout.
    if (!hooks_.connected) hooks_.connected = [] { return ConnectionState::isConnected(); };
    if (!hooks_.database)
        hooks_.database = [](const CddbServer& server) -> std::unique_ptr<DiscDatabase> {
            return std::make_unique<CddbDiscDatabase>(server, MYRAVIA_VERSION, kTimeout);
        };
}

DiscLookup::~DiscLookup() = default;

std::optional<CddbServer> DiscLookup::server() const {
    return CddbClient::parseAddress(settings_.readString("Options", "CddbServer", kDefaultServer));
}

bool DiscLookup::prepare() { return hooks_.connected() && server().has_value(); }

void DiscLookup::lookUpDisc(const DiscToc& toc, int trackCount, Done done) {
    // The list always hears back later, never from inside this call.
    auto answerLater = [this, &done](std::vector<TrackRecord> records) {
        QMetaObject::invokeMethod(
            this,
            [done, records = std::move(records)] {
                if (done) done(records);
            },
            Qt::QueuedConnection);
    };
    // A table the database cannot use, or a disc with no tracks, answers with no records, still
    // through a queued call.
    if (!DiscId::usable(toc) || trackCount <= 0) {
        answerLater({});
        return;
    }
    // Moving to another disc forgets the error already shown and the match already chosen, so the
    // new disc can show its own box and ask its own question.
    if (DiscId::text(toc) != errorShownFor_) errorShownFor_.clear();
    if (DiscId::text(toc) != choiceAskedFor_) {
        choiceAskedFor_.clear();
        chosenMatch_.reset();
    }
    lastToc_ = toc;
    lastDisc_.reset();
    lastTrackCount_ = trackCount;
    // A cached record, edited or not, is used ahead of the database, and nothing is asked online.
    if (auto stored = cache_.load(toc)) {
        lastDisc_ = stored->disc;
        answerLater(recordsFrom(stored->disc, trackCount));
        return;
    }
    if (!server()) {
        answerLater({});
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->toc = toc;
    pending->trackCount = trackCount;
    pending->done = std::move(done);
    run(std::move(pending));
}

void DiscLookup::run(std::shared_ptr<Pending> pending) {
    const std::optional<CddbServer> address = server();
    // With no valid server, or a factory returning null, the answer is no records, sent on a
    // queued call.
    std::unique_ptr<DiscDatabase> database = address ? hooks_.database(*address) : nullptr;
    if (!database) {
        QMetaObject::invokeMethod(
            this,
            [pending] {
                if (pending->done) pending->done({});
            },
            Qt::QueuedConnection);
        return;
    }
    // The worker owns its database; the answer goes back through the
    // application object and reaches this lookup only if it still exists.
    QPointer<DiscLookup> self(this);
    // The worker and the answer share pending, and the worker touches nothing of this object but
    // pending and its own database.
    std::thread([pending, database = std::move(database), self]() mutable {
        if (pending->match)
            pending->ok = database->read(pending->toc, *pending->match, pending->disc, pending->error);
        else
            pending->ok = database->lookUp(pending->toc, pending->result, pending->error);
        database.reset();
        // The answer is queued on the application object rather than on this lookup. The QPointer
        // check makes a destroyed lookup drop the answer.
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app,
                [pending, self] {
                    if (self) self->answered(pending);
                },
                Qt::QueuedConnection);
    }).detach();
}

void DiscLookup::answered(const std::shared_ptr<Pending>& pending) {
    const Done& done = pending->done;
    auto nothing = [&done] {
        if (done) done({});
    };
    if (!pending->ok) {
        const std::string id = DiscId::text(pending->toc);
        // Once per disc, and never for a disc another lookup has replaced.
        const bool current = lastToc_ && sameToc(*lastToc_, pending->toc);
        if (current && id != errorShownFor_) {
            // Noted first: the box's own loop may take this disc's next answer.
            errorShownFor_ = id;
            message(QStringLiteral("CDDB Error (%1): %2")
                        .arg(pending->error.code)
                        .arg(QString::fromStdString(pending->error.text)),
                    true);
        }
        nothing();
        return;
    }
    if (pending->match) {
        finish(pending->toc, pending->trackCount, pending->disc, done);
        return;
    }
    const DiscQueryResult& result = pending->result;
    switch (result.answer) {
    case DiscAnswer::Exact:
        // An exact answer without a record falls back to the match's own fields with no track
        // titles. That gives no records and is not cached.
        if (result.disc) {
            finish(pending->toc, pending->trackCount, *result.disc, done);
        } else if (!result.matches.empty()) {
            const CddbMatch& m = result.matches.front();
            finish(pending->toc, pending->trackCount, {m.category, m.discId, m.title, m.artist, {}, {}},
                   done);
        } else {
            nothing();
        }
        return;
    case DiscAnswer::Several: {
        const std::string id = DiscId::text(pending->toc);
        // Later several-match answers for the same disc reuse the first choice instead of showing
        // the dialog again. A cancelled choice keeps giving no records.
        if (id == choiceAskedFor_) {
            // The user was asked once for this disc: that answer stands.
            if (chosenMatch_) useMatch(pending, *chosenMatch_);
            else
                nothing();
            return;
        }
        // Noted first: the list's own loop may take this disc's next answer.
        choiceAskedFor_ = id;
        chosenMatch_.reset();
        int chosen = -1;
        {
            MatchChoiceDialog dialog(result.matches, hooks_.owner ? hooks_.owner() : nullptr);
            dialog.exec();
            chosen = dialog.chosen();
        }
        // A negative or out-of-range choice counts as none chosen.
        if (chosen < 0 || static_cast<std::size_t>(chosen) >= result.matches.size()) {
            message(QStringLiteral("No matched disc selected."), false);
            nothing();
            return;
        }
        chosenMatch_ = result.matches[static_cast<std::size_t>(chosen)];
        useMatch(pending, *chosenMatch_);
        return;
    }
    case DiscAnswer::NoMatch: nothing(); return;
    }
    // Reached only for an answer value outside the three named ones.
    message(QStringLiteral("Unexpected return from LookupMediaByToc."), false);
    nothing();
}

void DiscLookup::useMatch(const std::shared_ptr<Pending>& pending, const CddbMatch& m) {
    // A match without a category or id cannot be read, so its own fields stand as the record.
    if (m.category.empty() || m.discId.empty()) {
        finish(pending->toc, pending->trackCount, {m.category, m.discId, m.title, m.artist, {}, {}},
               pending->done);
        return;
    }
    auto next = std::make_shared<Pending>();
    next->toc = pending->toc;
    next->trackCount = pending->trackCount;
    next->done = pending->done;
    next->match = m;
    run(std::move(next));
}

void DiscLookup::finish(const DiscToc& toc, int trackCount, const CddbDisc& disc, const Done& done) {
    // A record missing titles may be a reply cut short: used now, asked again next time.
    const bool whole = std::none_of(disc.trackTitles.begin(), disc.trackTitles.end(),
                                    [](const std::string& title) { return title.empty(); });
    // Only records with at least one title and no empty title are cached, and they are never
    // marked edited.
    if (whole && !disc.trackTitles.empty()) cache_.save({toc, disc, false});
    // A later lookup of another disc owns "the last disc" now.
    if (lastToc_ && sameToc(*lastToc_, toc)) lastDisc_ = disc;
    if (done) done(recordsFrom(disc, trackCount));
}

std::vector<TrackRecord> DiscLookup::recordsFrom(const CddbDisc& disc, int trackCount) {
    std::vector<TrackRecord> records;
    // Gives the lesser of the title count and trackCount. For example, 12 titles for a 10-track
    // disc give 10 records, and a negative trackCount gives none.
    const int n = std::min(static_cast<int>(disc.trackTitles.size()), std::max(trackCount, 0));
    const std::string genre = disc.genre.empty() ? "Unknown" : disc.genre;
    const std::string artist = disc.artist.empty() ? "Unknown" : disc.artist;
    for (int i = 0; i < n; ++i) {
        const std::string& title = disc.trackTitles[static_cast<std::size_t>(i)];
        // An empty title becomes "Track" with the 1-based number in two digits. An empty genre or
        // artist becomes "Unknown".
        records.push_back({disc.title, genre, title.empty() ? plainTrackName(i + 1) : title, artist});
    }
    return records;
}

void DiscLookup::message(const QString& text, bool warning) {
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Information, QStringLiteral("CDDB"), text,
                    QMessageBox::Ok, hooks_.owner ? hooks_.owner() : nullptr);
    box.exec();
}

std::string DiscLookup::artistPageAddress(const std::string& artist) {
    // Percent-encodes the artist so that spaces and symbols cannot break the query.
    const QByteArray query = QUrl::toPercentEncoding(QString::fromStdString(artist));
    return "https://musicbrainz.org/search?query=" + query.toStdString() + "&type=artist&method=indexed";
}

void DiscLookup::ensureSize(QWidget* window, int width, int height) {
    if (!window || (window->width() >= width && window->height() >= height)) return;
    // The position is taken before showNormal and restored after resizing, so the window grows
    // without moving.
    const QPoint at = window->pos();
    window->showNormal();
    window->resize(std::max(window->width(), width), std::max(window->height(), height));
    window->move(at);
}

void DiscLookup::showMoreInfo() {
    if (QWidget* window = hooks_.showBrowserPane ? hooks_.showBrowserPane() : nullptr)
        ensureSize(window, kMoreInfoWidth, kMoreInfoHeight);
    // The browser pane is shown and sized even when no artist page can be opened.
    if (!hasArtistPage() || !hooks_.openAddress) return;
    hooks_.openAddress(artistPageAddress(lastDisc_->artist));
}

void DiscLookup::trackStarted() {
    if (settings_.readInt("Options", "ShowMoreInfo", 1) != 0) showMoreInfo();
}

void DiscLookup::editDisc() {
    // There is nothing to edit before any disc has been looked up.
    if (!lastToc_) return;
    // Copied because the modal dialog's loop may run another lookup that replaces lastToc_.
    const DiscToc toc = *lastToc_;
    CddbDisc edited;
    {
        EditDiscDialog dialog(lastDisc_ ? *lastDisc_ : CddbDisc{}, lastTrackCount_,
                              hooks_.owner ? hooks_.owner() : nullptr);
        if (dialog.exec() != QDialog::Accepted) return;
        edited = dialog.edited();
    }
    // Edits are saved marked as edited, and this is what the next load of this disc returns.
    if (!cache_.save({toc, edited, true})) {
        message(QStringLiteral("The disc's titles could not be saved."), true);
        return;
    }
    // Checked again after the dialog, since another disc may have become current meanwhile.
    if (lastToc_ && sameToc(*lastToc_, toc)) lastDisc_ = edited;
    if (hooks_.discEdited) hooks_.discEdited();
}

}  // namespace myravia

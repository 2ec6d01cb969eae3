/*
 * Wires the main frame's CD engine, CD track list, disc lookup, clock and options sheets at
 * start-up. Every installed callback captures the frame by reference, so the frame must outlive
 * the engine, the lookup and the sheets it is given. One connected predicate is shared by the CD
 * engine and the disc lookup. When none is given, it falls back to the desktop's own connection
 * state.
 */
#include "frame_assembler.h"

#include "base/settings_store.h"
#include "browser/browser_pane.h"
#include "cd/audio_cd_engine.h"
#include "cd/disc_lookup.h"
#include "engines/engine_ids.h"
#include "engines/media_view.h"
#include "library/audio_cd_list_view.h"
#include "library/media_library_pane.h"
#include "options_sheets.h"
#include "platform/connection_state.h"
#include "platform/deferred_cd_service.h"
#include "platform/realtime_clock.h"
#include "ui/library_pane_link.h"
#include "ui/main_frame.h"
#include "ui/player_pane.h"
#include "ui/ui_ids.h"

namespace myravia {

OptionsSheets& FrameAssembler::Assemble(MainFrame& frame, const SettingsStore* settings,
                                        std::function<bool()> connected) {
    if (!connected) connected = [] { return ConnectionState::isConnected(); };
    InstallAudioCd(frame, settings, connected);
    InstallDiscLookup(frame, settings, connected);
    frame.SetClock(std::make_shared<RealtimeClock>());
    auto sheets = std::make_unique<OptionsSheets>(frame, settings);
    // The reference is taken before the unique_ptr moves into the frame; it stays valid only while
    // the frame keeps the sheets.
    OptionsSheets& given = *sheets;
    frame.SetOptionsLink(std::move(sheets));
    return given;
}

void FrameAssembler::InstallAudioCd(MainFrame& frame, const SettingsStore* settings,
                                    const std::function<bool()>& connected) {
    // Read on every call, so a changed CdDevice setting applies without rebuilding; with no
    // settings the path is empty.
    auto devicePath = [settings] {
        return settings ? settings->readString("Options", "CdDevice", "") : std::string();
    };
    // The engine and the track list each get their own DeferredCdService, sharing only the device
    // path function.
    auto engine = std::make_unique<AudioCdEngine>(std::make_unique<DeferredCdService>(), devicePath);
    // The picture offers "More Info" only when a disc lookup can give it.
    engine->SetConnectedQuery([&frame, connected] {
        // Evaluated on every call: true only when connected, a library pane exists and its CD
        // track view has a disc lookup.
        return connected() && frame.Library() && frame.Library()->cdTrackView()->discLookup();
    });
    engine->SetMoreInfoHandler([&frame] {
        if (LibraryPaneLink* link = frame.LibraryPane()) link->ShowArtistInfo();
    });
    frame.Player()->View()->SetEngine(EngineKind::AudioCd, std::move(engine));
    frame.Library()->cdTrackView()->setCdService(std::make_unique<DeferredCdService>(), devicePath);
}

void FrameAssembler::InstallDiscLookup(MainFrame& frame, const SettingsStore* settings,
                                       const std::function<bool()>& connected) {
    // Without settings no disc lookup is installed, though the CD engine is.
    if (!settings) return;
    DiscLookup::Hooks hooks;
    hooks.connected = connected;
    hooks.owner = [&frame]() -> QWidget* { return &frame; };
    hooks.showBrowserPane = [&frame]() -> QWidget* {
        // A hidden browser pane is shown through the frame's own command, so it goes through the
        // same path as the user's.
        if (frame.Browser()->isHidden()) frame.RunCommand(FrameCommand::Browser);
        return frame.Browser();
    };
    hooks.openAddress = [&frame](const std::string& address) {
        frame.Browser()->showWith(QString::fromStdString(address));
    };
    // The edited titles show at once: the disc is read again and its kept
    // record answers the lookup.
    hooks.discEdited = [&frame] {
        MediaLibraryPane* library = frame.Library();
        // Nothing is reread while the library or its CD track view is not showing.
        if (!library || !library->cdTrackView()->isVisible()) return;
        library->cdTrackView()->readDisc(library->tree().audioCd());
        library->cdTrackView()->refreshList();
    };
    frame.SetDiscLookup(new DiscLookup(*settings, std::move(hooks), &frame));
}

}  // namespace myravia

#pragma once

#include <functional>

namespace myravia {

class MainFrame;
class OptionsSheets;
class SettingsStore;

// Builds the services the main window works with and hands them to it: the
// audio CD's engine and the track list's drive, the disc lookup, the real
// clock of the atomic-time command and the options sheets.
class FrameAssembler {
public:
    // The sheets are the frame's from then on; they are given back so that
    // the caller can name what they work on.
    // connected: the player's one "connected" state (the start-up's answer and
    // the desktop's own); null: the desktop's answer alone.
    static OptionsSheets& Assemble(MainFrame& frame, const SettingsStore* settings,
                                   std::function<bool()> connected = {});

private:
    // The CD engine and the CD track list on the drive of "Options"/"CdDevice".
    static void InstallAudioCd(MainFrame& frame, const SettingsStore* settings,
                               const std::function<bool()>& connected);
    // Titles of audio CDs from the CD database ("Options"/"CddbServer").
    static void InstallDiscLookup(MainFrame& frame, const SettingsStore* settings,
                                  const std::function<bool()>& connected);
};

}  // namespace myravia

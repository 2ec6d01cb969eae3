/*
 * Loads the separate media module once per process and forwards playback, CD, header-probe and
 * animation requests to four functions resolved from it. Every public method goes through entry(),
 * so whichever thread calls first does the load under std::call_once while the others wait, and
 * then all of them read the shared table. Preload makes that first call on a pool thread, and
 * g_loaded records a successful load for Loaded. If the module or any symbol is missing, all four
 * pointers stay null and each method returns its empty result.
 */
#include "media_module.h"

#include "base/start_trace.h"
#include "media/cd_service.h"
#include "media/media_player_control.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QThreadPool>

#include <atomic>
#include <mutex>

#ifndef MYRAVIA_MEDIA_MODULE_INSTALLED
#define MYRAVIA_MEDIA_MODULE_INSTALLED ""
#endif
#ifndef MYRAVIA_MEDIA_MODULE_BUILT
#define MYRAVIA_MEDIA_MODULE_BUILT ""
#endif

namespace myravia {

namespace {

using ControlFactory = MediaPlayerControl* (*)(const MpvControl::Options*);
using Probe = bool (*)(const char*, MediaHeaderFacts*);
using CdFactory = CdService* (*)();
using AnimationReader = bool (*)(const char*, AnimationFrames*, std::string*);

// Atomic because the pool thread started by Preload sets it while other threads read it in Loaded
// and Preload.
std::atomic<bool> g_loaded{false};

struct Entry {
    ControlFactory createControl = nullptr;
    Probe probe = nullptr;
    CdFactory createCd = nullptr;
    AnimationReader readAnimation = nullptr;
};

// The library pane probes from its worker, so the first load may race the
// user-interface thread's first play.
const Entry& entry() {
    static std::once_flag once;
    static Entry e;
    // The lambda returns normally on failure too, so call_once counts the load as done and a
    // missing or broken module is not tried again in this process.
    std::call_once(once, [] {
        const std::string path = MediaModule::ModulePath();
        if (path.empty()) {
            qWarning("mvplayer: the media module (libmyravia_media.so) was not found; nothing can play");
            return;
        }
        QLibrary module(QString::fromStdString(path));
        // resolve() loads the library when needed, and QLibrary does not unload it when module is
        // destroyed at the end of the lambda, so the pointers stay usable.
        e.createControl = reinterpret_cast<ControlFactory>(module.resolve(MediaModule::kControlSymbol));
        e.probe = reinterpret_cast<Probe>(module.resolve(MediaModule::kProbeSymbol));
        e.createCd = reinterpret_cast<CdFactory>(module.resolve(MediaModule::kCdSymbol));
        e.readAnimation = reinterpret_cast<AnimationReader>(module.resolve(MediaModule::kAnimationSymbol));
        if (!e.createControl || !e.probe || !e.createCd || !e.readAnimation) {
            qWarning("mvplayer: the media module did not load: %s", qPrintable(module.errorString()));
            // All or nothing: clearing every pointer means no method runs against part of the
            // module.
            e = Entry{};
            return;
        }
        g_loaded = true;
        StartTrace::Mark("media module loaded");
    });
    return e;
}

}  // namespace

std::string MediaModule::ModulePath() {
    // The first existing regular file wins, in this order: the installed path, then one beside the
    // program, then the build-tree path; empty macro paths are skipped.
    QStringList candidates{QStringLiteral(MYRAVIA_MEDIA_MODULE_INSTALLED)};
    if (QCoreApplication::instance()) {
        // A relocated install keeps the module beside its bin folder.
        candidates << QDir(QCoreApplication::applicationDirPath())
                          .filePath(QStringLiteral("../lib/myravia/libmyravia_media.so"));
    }
    candidates << QStringLiteral(MYRAVIA_MEDIA_MODULE_BUILT);
    for (const QString& c : candidates) {
        if (!c.isEmpty() && QFileInfo(c).isFile()) return QFileInfo(c).absoluteFilePath().toStdString();
    }
    return {};
}

bool MediaModule::Loaded() { return g_loaded; }

void MediaModule::Preload() {
    // ModulePath looks beside the program, which needs the application.
    if (!QCoreApplication::instance() || g_loaded) return;
    // Does not wait: a later call that needs entry() blocks in call_once until this load finishes.
    QThreadPool::globalInstance()->start([] { entry(); });
}

std::unique_ptr<MediaPlayerControl> MediaModule::CreateControl(const MpvControl::Options& options) {
    const Entry& e = entry();
    if (!e.createControl) return nullptr;
    // The module's factory hands over a released pointer, so this unique_ptr becomes its only
    // owner.
    return std::unique_ptr<MediaPlayerControl>(e.createControl(&options));
}

std::unique_ptr<CdService> MediaModule::CreateCdService() {
    const Entry& e = entry();
    if (!e.createCd) return nullptr;
    return std::unique_ptr<CdService>(e.createCd());
}

std::optional<AnimationFrames> MediaModule::ReadAnimation(const std::string& path, std::string* why) {
    const Entry& e = entry();
    if (!e.readAnimation) {
        if (why) *why = "the media module is not installed";
        return std::nullopt;
    }
    AnimationFrames frames;
    std::string reason;
    // The module always writes into a local string, so the caller may pass a null why.
    if (!e.readAnimation(path.c_str(), &frames, &reason)) {
        if (why) *why = reason;
        return std::nullopt;
    }
    return frames;
}

bool MediaModule::ProbeHeader(const std::string& path, MediaHeaderFacts& facts) {
    const Entry& e = entry();
    return e.probe && e.probe(path.c_str(), &facts);
}

}  // namespace myravia

/*
 * Opens the synthesiser library on the first Get and fills each function pointer by name.
 * call_once makes the first caller do the work while concurrent callers block until it ends. Every
 * later call returns that same outcome, so a failed load is never retried. Get hands out the
 * shared instance only when the library opened and every function resolved; otherwise it returns
 * null.
 */
#include "synth_library.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace myravia {

namespace {

// The library's run-time name, found when the build was configured.
constexpr const char* kSoname = MYRAVIA_SYNTH_SONAME;

// Casts the symbol's address to the slot's own pointer type; false when the library has no such
// name.
template <typename F>
bool Resolve(void* handle, const char* name, F& slot) {
    slot = reinterpret_cast<F>(::dlsym(handle, name));
    return slot != nullptr;
}

}  // namespace

const SynthLibrary* SynthLibrary::Get() {
    static std::once_flag once;
    static SynthLibrary library;
    static bool ready = false;
    std::call_once(once, [] {
        // Kept open for the rest of the process: synthesisers may outlive any one caller.
        void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        // ready stays false; since the once flag is spent, every later Get returns null too.
        if (!handle) return;
        SynthLibrary& l = library;
        // The && chain stops at the first missing name, leaving ready false and the later slots
        // null.
        ready = Resolve(handle, "fluid_set_log_function", l.fluid_set_log_function) &&
                Resolve(handle, "new_fluid_settings", l.new_fluid_settings) &&
                Resolve(handle, "delete_fluid_settings", l.delete_fluid_settings) &&
                Resolve(handle, "fluid_settings_setnum", l.fluid_settings_setnum) &&
                Resolve(handle, "fluid_settings_setint", l.fluid_settings_setint) &&
                Resolve(handle, "fluid_settings_setstr", l.fluid_settings_setstr) &&
                Resolve(handle, "new_fluid_synth", l.new_fluid_synth) &&
                Resolve(handle, "delete_fluid_synth", l.delete_fluid_synth) &&
                Resolve(handle, "fluid_synth_sfload", l.fluid_synth_sfload) &&
                Resolve(handle, "fluid_synth_write_s16", l.fluid_synth_write_s16) &&
                Resolve(handle, "new_fluid_player", l.new_fluid_player) &&
                Resolve(handle, "delete_fluid_player", l.delete_fluid_player) &&
                Resolve(handle, "fluid_player_add_mem", l.fluid_player_add_mem) &&
                Resolve(handle, "fluid_player_play", l.fluid_player_play) &&
                Resolve(handle, "fluid_player_seek", l.fluid_player_seek) &&
                Resolve(handle, "fluid_player_stop", l.fluid_player_stop);
    });
    return ready ? &library : nullptr;
}

}  // namespace myravia

#pragma once
#include <string>

#include "load_request.h"
#include "load_stream.h"
#include "rect.h"

namespace swf {

// Where the program's own targets of a getURL go; the numbers are the host
// window's message codes.
enum class RelayTarget : int {
    Video = 41025,
    MiniBrowser = 41026,
    Guide = 41027,
    Top = 41028,
};

const char* RelayTargetName(RelayTarget target);

// Operations the engine needs from whatever hosts it (a window, a test, the renderer tool).
class MoviePlayerLink {
public:
    virtual ~MoviePlayerLink() = default;
    virtual bool StartTimers(int /*frameTickMs*/, int /*slowMs*/) { return true; }
    virtual void StopTimers() {}
    virtual void Invalidate(const Rect& /*rect*/) {}
    virtual Rect GetClientRect() { return Rect::Make(0, 0, 0, 0); }
    virtual void Resize(int /*width*/, int /*height*/) {}
    virtual void PostURL(const std::string& /*url*/, const std::string& /*target*/,
                         const std::string& /*body*/, const LoadRequest* /*request*/) {}
    virtual void GetURL(const std::string& /*url*/, const std::string& /*target*/,
                        const LoadRequest* /*request*/) {}
    virtual void CancelStream(LoadStream* /*stream*/) {}
    virtual void FSCommand(const std::string& /*command*/, const std::string& /*arguments*/) {}
    virtual bool SetCursor() { return false; }
    // A getURL to one of the program's own targets.
    virtual void HostMessage(RelayTarget /*target*/, const std::string& /*url*/) {}
    // Value popped by a Trace action (a debugging aid; the default drops it).
    virtual void Trace(const std::string& /*value*/) {}
};

}  // namespace swf

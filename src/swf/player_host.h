#pragma once
#include <string>

#include "load_request.h"
#include "load_stream.h"
#include "rect.h"

namespace swf {

// Operations the engine needs from whatever hosts it (a window, a test, the renderer tool).
class PlayerHost {
public:
    virtual ~PlayerHost() = default;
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
    // The host-window message for program targets: code 41025 video, 41026 minibrowser,
    // 41027 guide, 41028 top.
    virtual void HostMessage(int /*code*/, const std::string& /*url*/) {}
    // Value popped by a Trace action (a debugging aid; the default drops it).
    virtual void Trace(const std::string& /*value*/) {}
};

}  // namespace swf

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "action_interpreter.h"
#include "button_tracker.h"
#include "display_tree.h"
#include "load_request.h"
#include "load_stream.h"
#include "pixel_buffer.h"
#include "movie_player_link.h"
#include "renderer.h"
#include "timeline.h"

namespace swf {

// The engine object: levels, the display tree, actions, mouse and drawing.
class MoviePlayer {
public:
    explicit MoviePlayer(MoviePlayerLink* host);
    ~MoviePlayer();
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Stream-in operations, called by the host for every load.
    LoadStream* StreamInNew(const std::string& url, const LoadRequest* request);
    int StreamInWrite(LoadStream* stream, const uint8_t* bytes, size_t count);
    void StreamInDestroy(LoadStream* stream);

    // The load-movie operation: unloads everything and fetches path into level 0.
    void LoadMovie(const std::string& path);
    // Frame clock; fromTimer honours the frame interval, otherwise one step is forced.
    void Tick(bool fromTimer = false);
    void MouseMove(int x, int y, bool leftDown);
    void MouseDown(int x, int y);
    int CursorKind() const;
    // Draws the dirty areas into the buffer; the drawn union is reported to the host.
    void Render();
    void RecomputeView();
    void SetQuality(bool high, bool best);
    void SetScaleMode(ScaleMode mode);
    // Releases the pixel buffer (palette change); the next Render creates it again.
    void ReleaseBuffer();
    void SetScreenDepth(int bitsPerPixel) { screenBits = bitsPerPixel; }
    PixelBuffer* Buffer() { return buffer.get(); }

    Timeline* Level(int32_t n) const;
    Timeline* GetLevel(int32_t n, bool keepExisting);
    void UnloadLevel(int32_t n);
    Timeline* FindTimeline(uint32_t serial) const;
    void RunActions();
    uint32_t NowMs() const;
    // Makes sure the level has its placeholder under the tree root.
    void EnsureLevelRoot(Timeline* level);
    Timeline* LoadIntoSprite(PlacedObject* sprite);
    void OnObjectDestroyed(PlacedObject* object);
    void StartLevel0IfReady();
    void GetURL(const std::string& url, const std::string& target, const std::string& postData, int flags);
    void StartDrag(PlacedObject* object, bool lockCentre, const Rect* constraintPixels);
    void StopDrag();

    // Internal bookkeeping of timelines (by serial, never reused).
    uint32_t RegisterTimeline(Timeline* t);
    void UnregisterTimeline(Timeline* t);

    MoviePlayerLink* host;
    DisplayTree tree;
    ActionInterpreter actions;
    ButtonTracker buttons;
    Renderer renderer;
    std::function<uint32_t()> clock;  // milliseconds; replaceable for tests

    bool started = false;
    bool firstMoviePending = false;
    bool timersRunning = false;
    uint32_t nextFrameTime = 0;
    uint32_t creationTime = 0;
    bool bestQuality = false;
    int focusRect = 1;
    int soundBufTime = 5;
    uint64_t tagsExecuted = 0;  // every record executed, a measure of work
    // Bytes held by the variables of all timelines; sets beyond the cap are ignored.
    static constexpr size_t kMaxVariableBytes = 64u << 20;
    size_t variableBytes = 0;

    // Mouse and drag
    bool haveMouse = false;
    int mouseX = 0, mouseY = 0;
    bool mouseDown = false;
    PlacedObject* dragObject = nullptr;
    bool dragLockCentre = false;
    int dragPrevX = 0, dragPrevY = 0;
    Rect dragConstraint;

private:
    std::map<int32_t, std::unique_ptr<Timeline>> levels;
    std::unordered_map<uint32_t, Timeline*> timelines;
    std::vector<std::unique_ptr<LoadStream>> streams;
    std::vector<std::unique_ptr<Timeline>> variablesLoads;
    std::unique_ptr<PixelBuffer> buffer;
    int screenBits = 32;
    uint32_t nextSerial = 1;
    std::shared_ptr<Character> rootCharacter;
    void DeliverVariables(Timeline* vars);
    void FreeStream(LoadStream* stream);
};

}  // namespace swf

#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "action_code.h"
#include "action_queue.h"
#include "rect.h"

namespace swf {

class MoviePlayer;
class Timeline;
struct PlacedObject;

// Runs queued action blocks on a stack of strings.
class ActionInterpreter {
public:
    static constexpr uint64_t kMaxActionsPerRun = 200000;
    // Frame jumps replay records; a run that makes the timelines execute more than
    // this many is stopped like a runaway loop, so rewinding in a loop cannot hang.
    static constexpr uint64_t kMaxRecordsPerRun = 4000000;
    static constexpr int kMaxNestedQueues = 255;
    static constexpr size_t kMaxDeferred = 32;
    static constexpr size_t kMaxStack = 1u << 20;
    // Texts longer than this are cut, and the stack holds at most kMaxStackBytes, so
    // doubling a text in a loop cannot exhaust memory.
    static constexpr size_t kMaxText = 64u << 10;
    static constexpr size_t kMaxStackBytes = 16u << 20;

    explicit ActionInterpreter(MoviePlayer* player);

    void Run();
    bool Running() const { return running_ > 0; }
    bool Aborted() const { return aborted_; }
    void GetURL(const std::string& url, const std::string& target, const std::string& postData, int flags);

    // Path resolution from a timeline (level 0's when null).
    PlacedObject* ResolveObject(const std::string& path, Timeline* from) const;
    Timeline* ResolvePath(const std::string& path, Timeline* from) const;
    // "path:frame", "label" or "5"; frame is a 0-based index.
    bool ResolveFrame(const std::string& spec, Timeline* from, Timeline*& target, int32_t& frame) const;
    std::string PathOf(const PlacedObject* object) const;
    std::string GetProperty(PlacedObject* object, int index) const;
    void SetProperty(PlacedObject* object, int index, const std::string& value);
    // Level named by "_levelN" or "_flashN", else -1.
    static int32_t LevelNumber(const std::string& name);

private:
    struct Deferred {
        std::string url, target, post;
        int flags = 0;
    };
    void RunQueue(ActionQueue& queue, int depth);
    struct Block;
    void RunBlock(const ActionQueue::Entry& entry, int depth);
    void Dispatch(ActionCode code, Block& block);
    // RunBlock's handler groups.
    void RunStackAction(ActionCode code, Block& block);     // stack, arithmetic and texts
    void RunVariableAction(ActionCode code, Block& block);  // variables and properties
    void RunControlFlow(ActionCode code, Block& block);     // jumps, waits, called frames, targets
    void RunClipAction(ActionCode code, Block& block);      // frames, clones, dragging, quality
    void RunRequest(ActionCode code, Block& block);         // URLs and traces for the host
    void Push(std::string v);
    std::string Pop();
    double PopNumber();
    PlacedObject* LevelRootOf(const PlacedObject* o) const;
    Timeline* MovieOf(Timeline* t) const;
    Rect BoundsInParent(const PlacedObject* o, int depth) const;
    void Defer(const std::string& url, const std::string& target, const std::string& post, int flags);
    void ProcessDeferred();

    MoviePlayer* player_;
    int running_ = 0;
    bool aborted_ = false;
    uint64_t executed_ = 0;
    uint64_t recordsAtStart_ = 0;
    std::vector<Deferred> deferred_;
    std::vector<std::string> stack_;
    size_t stackBytes_ = 0;
};

}  // namespace swf

#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "action_queue.h"
#include "color_transform.h"
#include "dirty_list.h"
#include "matrix.h"
#include "place_request.h"
#include "placed_object.h"
#include "scale_mode.h"

namespace swf {

class MoviePlayer;
class Timeline;

// What is on the stage: the object tree, the clocked timelines, the view and the
// dirty areas, the button tracking state and the action queue.
class DisplayTree {
public:
    // Caps that keep self-containing sprites and other hostile trees finite.
    static constexpr size_t kMaxObjects = 20000;
    static constexpr int kMaxNesting = 48;

    explicit DisplayTree(MoviePlayer* player);
    ~DisplayTree();

    PlacedObject* Place(PlacedObject* parent, const PlaceRequest& request);
    void Move(PlacedObject* parent, const PlaceRequest& request);
    void Remove(PlacedObject* parent, uint16_t depth);
    // Detaches and destroys an object with its descendants.
    void Destroy(PlacedObject* object);
    std::unique_ptr<PlacedObject> Detach(PlacedObject* object);
    // Runs the destruction hooks and frees the subtree.
    void Release(std::unique_ptr<PlacedObject> object);
    // Inserts before the first child whose depth is >= depth.
    PlacedObject* Insert(PlacedObject* parent, std::unique_ptr<PlacedObject> object);
    PlacedObject* ChildAt(PlacedObject* parent, uint16_t depth) const;
    int NestingOf(const PlacedObject* object) const;

    // View transform and scale modes (twips to device units).
    void SetView(const Rect& frameRect, const Rect& clientRect, bool highQuality, ScaleMode scaleMode,
                 int alignFlags = 0);
    void Invalidate(const Rect& deviceRect);
    void InvalidateAll();
    void SetBackground(Rgba color, int priority);
    void ResetBackground();

    PlacedObject root;
    std::vector<Timeline*> clock;  // newest first
    Rgba background{255, 255, 255, 255};
    bool hasBackground = false;
    int backgroundPriority = 0;

    Matrix view;
    bool highQuality = true;
    bool smoothBitmaps = false;
    ScaleMode scaleMode = ScaleMode::ShowAll;
    Rect stage = Rect::Make(0, 2000, 0, 2000);
    uint64_t viewGeneration = 1;
    DirtyList dirty;

    // Button tracking
    PlacedObject* trackedButton = nullptr;
    int trackState = 1;
    struct Identity {
        const PlacedObject* parent = nullptr;
        const Character* character = nullptr;
        uint16_t depth = 0, ratio = 0;
    } trackedIdentity;

    int instanceCounter = 0;
    size_t objectCount = 0;
    ActionQueue queue;

private:
    void OnDestroy(PlacedObject* object);
    MoviePlayer* player;
};

}  // namespace swf

#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "color_transform.h"
#include "edge_record.h"
#include "matrix.h"

namespace swf {

class MoviePlayer;
struct PlacedObject;
struct Character;

// Buttons under the mouse: hit tests, the state machine with its transition
// actions, the visible state layers, and sprite dragging with its drop target.
class ButtonTracker {
public:
    explicit ButtonTracker(MoviePlayer* player) : player_(player) {}

    void PlaceButton(PlacedObject* button);
    PlacedObject* ButtonUnder(int x, int y);
    void Evaluate(int x, int y, bool down, bool repaint);
    void DragStep(int x, int y);
    void UpdateDropTarget();

    static uint8_t MaskFor(int state);
    static bool PointInEdges(const std::vector<EdgeRecord>& edges, int32_t px, int32_t py);
    // Transitions applied, in order (for callers that want to observe them).
    const std::vector<int>& Transitions() const { return transitions_; }

private:
    struct Record {
        uint8_t flags;
        uint16_t id, layer;
        Matrix matrix;
        ColorTransform cxform;
    };
    std::vector<Record> Records(const Character& button, int64_t* actionsAt) const;
    void SetVisible(PlacedObject* button, uint8_t oldMask, uint8_t newMask);
    void QueueActions(PlacedObject* button, int transition);
    void Apply(int transition, PlacedObject* button);
    void Step(PlacedObject* b, bool down);
    bool HitObject(PlacedObject* o, const Matrix& m, int32_t px, int32_t py) const;
    void Walk(PlacedObject* parent, const Matrix& m, int32_t px, int32_t py, bool buttonsOnly,
              PlacedObject*& found, int depth);

    MoviePlayer* player_;
    PlacedObject* hidden_ = nullptr;
    std::vector<int> transitions_;
};

}  // namespace swf

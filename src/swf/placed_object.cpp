#include "placed_object.h"

#include "timeline.h"

namespace swf {

PlacedObject::~PlacedObject() {
    // Children go first so that no child outlives the timeline it refers to.
    children.clear();
    ownTimeline.reset();
}

}  // namespace swf

/*
 * Maps each RelayTarget to a readable name, and any value outside its four enumerators to "?".
 */
#include "movie_player_link.h"

namespace swf {

const char* RelayTargetName(RelayTarget target) {
    switch (target) {
    case RelayTarget::Video: return "Video";
    case RelayTarget::MiniBrowser: return "MiniBrowser";
    case RelayTarget::Guide: return "Guide";
    case RelayTarget::Top: return "Top";
    }
    return "?";
}

}  // namespace swf

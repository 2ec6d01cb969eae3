#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace myravia {

// Where the default each MIME type had before the player took it is kept
// (the settings section "Associations"; a map in tests).
class AssociationBackups {
public:
    virtual ~AssociationBackups() = default;
    // Nothing when no backup was taken.
    virtual std::optional<std::string> load(std::string_view mime) const = 0;
    // False when the value could not be kept.
    virtual bool save(std::string_view mime, std::string_view value) = 0;
    virtual void forget(std::string_view mime) = 0;
};

}  // namespace myravia

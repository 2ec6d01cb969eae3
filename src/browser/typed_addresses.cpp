/*
 * Keeps the TypedURLs list as keys url1 to url25, newest first; reads skip gaps and each record
 * rewrites the list from url1.
 */
#include "typed_addresses.h"

#include <algorithm>

#include "base/settings_store.h"

namespace myravia {

namespace {

std::string key(int i) { return "url" + std::to_string(i); }

}  // namespace

std::vector<std::string> TypedAddresses::Load() const {
    std::vector<std::string> list;
    for (int i = 1; i <= kCount; ++i) {
        std::string value = store_.readString(kSection, key(i));
        if (!value.empty()) list.push_back(std::move(value));
    }
    return list;
}

void TypedAddresses::Record(const std::string& address) const {
    if (address.empty()) return;
    std::vector<std::string> list = Load();
    list.erase(std::remove(list.begin(), list.end(), address), list.end());
    list.insert(list.begin(), address);
    for (int i = 1; i <= kCount; ++i) {
        const std::string value = i <= static_cast<int>(list.size()) ? list[i - 1] : std::string();
        // Slots past the list's end are written empty, and only changed keys are written;
        // recording the address in url3 shifts url1 and url2 down one and leaves url4 on as it
        // was.
        if (value != store_.readString(kSection, key(i))) store_.writeString(kSection, key(i), value);
    }
}

}  // namespace myravia

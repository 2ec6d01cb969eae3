#pragma once

#include "media/file_type_table.h"
#include "options/association_service.h"

#include <map>
#include <string>
#include <vector>

namespace myravia::test {

// An association store in memory: which types are ours, and every call made.
// Restoring a type that is not ours changes nothing, as the real store does.
class FakeAssociations final : public AssociationService {
public:
    std::map<std::string, bool> associated;  // by description; missing: not ours
    std::vector<std::string> associateCalls;
    std::vector<std::string> restoreCalls;
    std::vector<std::string> restored;  // the types that were ours and were given back

    void associateAll() {
        for (const auto& type : FileTypeTable::types()) associated[std::string(type.description)] = true;
    }

    void registerHandler() override {}
    bool isDefaultPlayer() override {
        for (const auto& type : FileTypeTable::types())
            if (!isTypeAssociated(type.description)) return false;
        return true;
    }
    void makeDefaultPlayer() override { associateAll(); }
    void undoAllRegistrations() override { associated.clear(); }
    bool isTypeAssociated(std::string_view description) override {
        const auto it = associated.find(std::string(description));
        return it != associated.end() && it->second;
    }
    void associateType(std::string_view description) override {
        associateCalls.emplace_back(description);
        associated[std::string(description)] = true;
    }
    void restoreType(std::string_view description, bool) override {
        restoreCalls.emplace_back(description);
        if (!isTypeAssociated(description)) return;
        associated[std::string(description)] = false;
        restored.emplace_back(description);
    }
};

}  // namespace myravia::test

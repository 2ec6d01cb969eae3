#pragma once

namespace myravia {

// File associations as start-up uses them: register the handler, tell and
// become the default player, and undo everything for "/Uninstall".
class AssociationService {
public:
    virtual ~AssociationService() = default;
    virtual void registerHandler() = 0;
    virtual bool isDefaultPlayer() = 0;
    virtual void makeDefaultPlayer() = 0;
    virtual void undoAllRegistrations() = 0;
};

// Until the player writes associations of its own there is nothing to
// register, ask about or undo.
class NoAssociations final : public AssociationService {
public:
    void registerHandler() override {}
    bool isDefaultPlayer() override { return true; }
    void makeDefaultPlayer() override {}
    void undoAllRegistrations() override {}
};

}  // namespace myravia

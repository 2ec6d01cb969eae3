#pragma once

#include <functional>
#include <string_view>

namespace myravia {

// File associations: register the handler, tell and become the default
// player, choose types one by one (the options sheet), and undo everything
// for "/Uninstall". Types are named by their description in the file type
// table.
class AssociationService {
public:
    virtual ~AssociationService() = default;
    virtual void registerHandler() = 0;
    // The same registration as a job that shares nothing with this object,
    // for another thread; empty where it must run here.
    virtual std::function<void()> registrationJob() const { return {}; }
    virtual bool isDefaultPlayer() = 0;
    // Associate every type of the table.
    virtual void makeDefaultPlayer() = 0;
    // Give every backed-up default back, forget the backups, remove our entry.
    virtual void undoAllRegistrations() = 0;

    // A type counts as associated only when every one of its extensions is.
    virtual bool isTypeAssociated(std::string_view description) = 0;
    virtual void associateType(std::string_view description) = 0;
    // Gives the type's previous defaults back; keeps the backups unless told.
    virtual void restoreType(std::string_view description, bool forgetBackup) = 0;
};

// Where the player has no association store to write (tests, a read-only
// home): nothing to register, ask about or undo.
class NoAssociations final : public AssociationService {
public:
    void registerHandler() override {}
    bool isDefaultPlayer() override { return true; }
    void makeDefaultPlayer() override {}
    void undoAllRegistrations() override {}
    bool isTypeAssociated(std::string_view) override { return false; }
    void associateType(std::string_view) override {}
    void restoreType(std::string_view, bool) override {}
};

}  // namespace myravia

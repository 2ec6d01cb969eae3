#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

namespace myravia::test {

// A fresh home for a spawned player: its own configuration, cache, data and
// private runtime folders, and no session bus of whoever runs the tests.
class PlayerHome {
public:
    PlayerHome();
    bool IsValid() const { return dir_.isValid(); }
    QString Path() const { return dir_.path(); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    // The caller's environment pointed at this home.
    QProcessEnvironment Environment() const;

private:
    QTemporaryDir dir_;
};

}  // namespace myravia::test

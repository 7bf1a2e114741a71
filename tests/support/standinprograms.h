#pragma once
// Stand-ins for the programs the application runs: shell scripts in a folder
// of their own, first on PATH while the object lives.

#include "support/testutils.h"

#include <QByteArray>
#include <QString>

namespace testsupport {

class StandInPrograms {
public:
    StandInPrograms();

    // The program of that name runs the script (sh); answers its path.
    QString add(const QString& name, const QByteArray& script) const;
    QString folder() const { return folder_.path(); }

private:
    Sandbox folder_;
    EnvironmentVariable path_;
};

} // namespace testsupport

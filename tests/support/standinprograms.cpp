/*
 * Writes executable scripts into a sandbox folder placed ahead of the inherited PATH; folder_ must
 * be declared before path_, which is built from it.
 */
#include "support/standinprograms.h"

#include <QFile>

namespace testsupport {

StandInPrograms::StandInPrograms() : path_("PATH", QFile::encodeName(folder_.path()) + ':' + qgetenv("PATH")) {}

QString StandInPrograms::add(const QString& name, const QByteArray& script) const
{
    const QString path = folder_.file(name);
    putFileContents(path, "#!/bin/sh\n" + script);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

} // namespace testsupport

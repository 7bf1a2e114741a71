#pragma once
// The application's bundle. Its resources are the files under Resources/,
// built into the program (":/<path below Resources>", URLs "qrc:/...").

#include "platform/carbon/Files.h"

#include <QString>
#include <QUrl>

// The resource named name.extension (name alone for an empty extension) in the
// sub-folder, or, for an empty sub-folder, at the top of the resources and then in
// each top-level resource folder in name order. Without an extension the name
// may also be a folder of resources. Empty when there is none.
QUrl CFBundleCopyResourceURL(const QString& name, const QString& extension, const QString& subFolder);
// "com.qor.lumavista".
QString CFBundleGetIdentifier();
// The folder that holds the running program.
FSRef CFBundleGetBundleFSRef();

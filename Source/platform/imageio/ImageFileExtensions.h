#pragma once
// The fixed list of 52 image-file extensions (".png", ".jpg", ".jpeg", ...
// ".x3f") by which names lose their image extension: walked once in order, each
// compared without regard to case and removed from the end of a name that is
// longer than it. So "a.png.jpg" gives "a.png" and "a.jpg.png" gives "a".

#include <QString>

QString imageFileNameWithoutExtensions(const QString& name);
// The same, except that an extension is also removed when it is all that is
// left, so that ".png" becomes empty. A null path gives a null result.
QString imageFilePathWithoutExtensions(const QString& path);
// Three letters naming the type by the name's extension ("jpg" for ".jpeg",
// "R3D" for ".r3d"); "???" when none is known. ".pct" is not known.
QString imageFileTypeOfExtension(const QString& name);

#pragma once
// The photo library's albums (see photoLibrary.h).

#include <QString>

void COIPHOTOINTEGRATION_ENSUREIPHOTOHASALBUM(const QString& albumName);
void COIPHOTOINTEGRATION_IMPORTIMAGEINTOIPHOTOALBUM(const QString& path, const QString& albumName);

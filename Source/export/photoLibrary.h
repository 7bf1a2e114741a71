#pragma once
// Albums and projects of the photo library: folders in the user's Pictures
// folder, named after the collection made one valid folder name ("qo/r luma
// Exports" becomes "qo-r luma Exports"). kind ("album", "project") names the
// collection in alerts.

#include <QString>

// Makes the collection's folder when missing; an alert when it cannot.
void ensurePhotoLibraryCollection(const QString& collection, const QString& kind);

// Copies the file into the collection's folder (made when missing) under its
// own name or, when that is taken, the first free numbered one (name-2.png,
// name-3.png, ...). Nothing happens for an empty path, for which the writer has
// shown its alert; an alert when the copy cannot be made, which then leaves
// nothing behind.
void importIntoPhotoLibraryCollection(const QString& path, const QString& collection, const QString& kind);

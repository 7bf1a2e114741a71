#pragma once
// Desktop entry files (the freedesktop.org format) as launchers of applications.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The program and its arguments that open the files or URLs with the entry's
// "Exec" line: %f and %u take the first item, %F and %U all of them, %c the
// name, %k the entry file, %% a percent sign; other field codes are dropped; an
// Exec line without a file field code gets the items appended. Absent when the
// file is no application entry or has no usable Exec line.
std::optional<QStringList> DesktopEntryCommand(const QString& entryFile, const QList<QUrl>& items);

// The entry file of an installed application by its identifier ("org.gnome.eog"
// finds "org.gnome.eog.desktop" in the applications folders); empty when none.
QString DesktopEntryLocate(const QString& identifier);

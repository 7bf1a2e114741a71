#pragma once
// Files the user opens by name, named at the start or chosen in the open
// panel, taken in order by what their names make them: a picture or the first
// page of a PDF document goes into the transient untitled window while there
// is one (NSDocument::isTransient), else into a window of its own; a folder
// opens one window per picture in it and its subfolders; a document of the
// program's type opens as a document, in place of the transient window.
// Pictures named are noted with the recent documents; those found in a folder
// are not, since one folder would push everything else off the list.

#include "platform/appkit/FilePanels.h"

#include <QList>
#include <QStringList>

class FileOpenReport;

// What becomes of a file that is neither a picture, a folder nor a document.
enum class OtherFiles {
    // Named at the start, among others perhaps meant for another program.
    PassedOver,
    // Chosen in the open panel: told with the reason.
    Reported,
};

// Files named like a picture or a document that do not open are added to the
// report; paths that name nothing are passed over.
void openNamedFiles(const QStringList& paths, FileOpenReport& report, OtherFiles others);

// The open panel's type menu: pictures and documents together, pictures, PDF
// documents, the program's documents, then all files.
QList<FileTypeFilter> openPanelTypeFilters();

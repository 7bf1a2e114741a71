#pragma once
// The seam for the file panels. Every open and save panel goes through
// FilePanels::current(); tests install one that answers from a script and
// records what it was asked.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

// One entry of a panel's type menu: what it lists, and the name extensions
// (without the point) of those files; no extensions lists every file.
struct FileTypeFilter {
    QString name;
    QStringList extensions;
};

struct OpenPanelRequest {
    QString title;
    // Name extensions without the point, compared without regard to case;
    // empty allows every file.
    QStringList fileTypes;
    // When set, the type menu in this order, the first entry shown at first,
    // in place of the one fileTypes makes.
    QList<FileTypeFilter> typeFilters;
    bool allowsMultipleSelection = false;
    // Folders are chosen instead of files.
    bool choosesFolders = false;
    // When set, shows only the items (files and folders, by absolute path)
    // for which it answers true, on top of fileTypes.
    std::function<bool(const QString& path)> filter;
    // Parent of the application-modal panel.
    QWidget* window = nullptr;
};

struct SavePanelRequest {
    QString title;
    // The name proposed in the panel's name field.
    QString nameFieldStringValue;
    // The folder shown first; empty leaves it to the panel.
    QString directory;
    // The type menu's one entry; a name typed without one of its extensions
    // gets the first. No extensions allows any name.
    FileTypeFilter fileType;
    // A sheet on this window (window-modal) when set, else application-modal.
    QWidget* window = nullptr;
};

class FilePanels {
public:
    virtual ~FilePanels() = default;
    // Runs the panel application-modally; the chosen files, empty when cancelled.
    virtual QList<QUrl> runOpenPanel(const OpenPanelRequest& request) = 0;
    // Runs the panel, which asks before an existing file is replaced; the
    // confirmed file, empty when cancelled.
    virtual QUrl runSavePanel(const SavePanelRequest& request) = 0;

    static FilePanels& current();
    // Replaces the panels; returns the ones replaced.
    static std::unique_ptr<FilePanels> install(std::unique_ptr<FilePanels> panels);
};

// QFileDialog.
class DialogFilePanels : public FilePanels {
public:
    QList<QUrl> runOpenPanel(const OpenPanelRequest& request) override;
    QUrl runSavePanel(const SavePanelRequest& request) override;
};

// The panel's name filter for the types: "Images (*.png *.PNG ...)".
QString FilePanelNameFilter(const QStringList& fileTypes);
// "Pictures (*.png *.PNG ...)"; "All files (*)" for one without extensions.
QString FilePanelNameFilter(const FileTypeFilter& filter);

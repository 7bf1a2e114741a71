#pragma once
// The seam for the file panels. Every open panel goes through
// FilePanels::current(); tests install one that answers from a script and
// records what it was asked.

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>

class QWidget;

struct OpenPanelRequest {
    QString title;
    // Name extensions without the point, compared without regard to case;
    // empty allows every file.
    QStringList fileTypes;
    bool allowsMultipleSelection = false;
    // Parent of the application-modal panel.
    QWidget* window = nullptr;
};

class FilePanels {
public:
    virtual ~FilePanels() = default;
    // Runs the panel application-modally; the chosen files, empty when cancelled.
    virtual QList<QUrl> runOpenPanel(const OpenPanelRequest& request) = 0;

    static FilePanels& current();
    // Replaces the panels; returns the ones replaced.
    static std::unique_ptr<FilePanels> install(std::unique_ptr<FilePanels> panels);
};

// QFileDialog.
class DialogFilePanels : public FilePanels {
public:
    QList<QUrl> runOpenPanel(const OpenPanelRequest& request) override;
};

// The panel's name filter for the types: "Images (*.png *.PNG ...)".
QString FilePanelNameFilter(const QStringList& fileTypes);

#pragma once
// The application's documents: makes untitled ones ("Untitled", "Untitled 2",
// ... the lowest number no untitled document shows), opens files as documents
// (raising a document that is open already), knows the current document, keeps
// the recent files in the preferences and closes everything on quitting.
// The untitled document made for the start closes when a document opens in
// its place while it is untouched (NSDocument::isTransient).

#include "platform/appkit/FilePanels.h"
#include "platform/appkit/NSDocument.h"
#include "platform/foundation/NSError.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

class FileOpenReport;
class QWidget;

// The setting that lists the recent files: documents and pictures.
inline constexpr const char* kRecentDocumentsKey = "recentDocuments";

class NSDocumentController : public QObject {
    Q_OBJECT
public:
    using DocumentFactory = std::function<std::unique_ptr<NSDocument>()>;

    static NSDocumentController& sharedDocumentController();

    // The one document class and type of the application; the open panel
    // then lists that type alone and opens each file chosen as a document.
    void setDocumentClass(const NSDocumentType& type, DocumentFactory factory);
    const NSDocumentType& documentType() const { return type_; }
    // The open panel's type menu, asked for as the panel opens.
    using TypeFilters = std::function<QList<FileTypeFilter>()>;
    // Opens the files chosen in the open panel, adding those that do not open
    // to the report.
    using FilesOpener = std::function<void(const QList<QUrl>& urls, FileOpenReport& report)>;
    // What the open panel lists instead, and what opens the files chosen.
    void setOpenPanelTypes(TypeFilters filters, FilesOpener opener);

    // A new untitled document with its window shown; null without a document class.
    NSDocument* newDocument();
    // The same, made for the start: transient until touched.
    NSDocument* newTransientDocument();
    // The transient document while it stays so; null otherwise.
    NSDocument* transientDocument() const;
    // The document of the file, with its window shown when display is set; a
    // document open already is raised. Null, with the error set and no window,
    // when the file cannot be read as a document. A new document shown
    // replaces the transient one.
    NSDocument* openDocumentWithContentsOfURL(const QUrl& url, bool display, NSError* outError);
    // The same, telling the user why a file does not open.
    NSDocument* openDocumentReportingErrors(const QUrl& url);
    // The open panel; the files chosen are opened, and those that do not open
    // are told in one alert.
    void openDocument(QWidget* window);
    void presentError(const NSError& error, const QUrl& url);

    QList<NSDocument*> documents() const;
    // The document of the active window, else the one made or activated last; null when none is open.
    NSDocument* currentDocument() const { return current_; }
    NSDocument* documentForURL(const QUrl& url) const;
    NSDocument* addDocument(std::unique_ptr<NSDocument> document);
    // Forgets the document; it is deleted once control returns to the event loop.
    void removeDocument(NSDocument* document);
    void documentDidBecomeMain(NSDocument* document);
    // Asks about each edited document in turn; false, with the rest left open,
    // when the user cancels one.
    bool closeAllDocuments();

    // Pictures and documents, most recent first, at most kMaxRecentDocuments;
    // only files that opened or were saved.
    QList<QUrl> recentDocumentURLs() const;
    void noteNewRecentDocumentURL(const QUrl& url);
    void clearRecentDocuments();
    // Opens a recent file as the open panel opens a file chosen in it; one no
    // longer there is told and leaves the list.
    void openRecentDocumentURL(const QUrl& url);
    static constexpr int kMaxRecentDocuments = 10;

signals:
    void recentDocumentsChanged();

private:
    NSDocumentController() = default;
    QString nextUntitledName() const;
    // Closes the transient document, another having opened in its place.
    void replaceTransientDocument();
    // Opens files as the open panel's choice, adding those that do not open to the report.
    void openURLs(const QList<QUrl>& urls, FileOpenReport& report);
    // An empty list removes the setting.
    void storeRecentPaths(const QStringList& paths);

    NSDocumentType type_;
    DocumentFactory factory_;
    TypeFilters openPanelTypes_;
    FilesOpener opener_;
    std::vector<std::unique_ptr<NSDocument>> documents_;
    NSDocument* current_ = nullptr;
};

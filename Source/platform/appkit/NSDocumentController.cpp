/*
 * Owns the open documents in one list, points at the current one among them, and keeps the recent
 * files as absolute paths in the preferences. New and opened documents both pass through
 * addDocument, which takes ownership and makes them current before their window is made. Files
 * chosen in the open panel or the recent list pass through openURLs, which hands them to the
 * installed opener or opens each as a document, and the failures gather in one FileOpenReport.
 * setDocumentClass has to come first, since without a factory no document is made or read.
 */
#include "platform/appkit/NSDocumentController.h"

#include "platform/appkit/FileOpenReport.h"
#include "platform/appkit/FilePanels.h"
#include "platform/foundation/CFPreferences.h"

#include <QFileInfo>

namespace {

// Links and different spellings of one path name the same file.
QString canonicalPath(const QUrl& url)
{
    const QFileInfo info(url.toLocalFile());
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist; without the absolute path in its
    // place, two different missing files would count as the same one.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// Unlike canonicalPath this leaves links unresolved and does not depend on the file being there,
// so the entry of a deleted file can still be matched and taken off the list.
QString recentPath(const QUrl& url) { return QFileInfo(url.toLocalFile()).absoluteFilePath(); }

QStringList recentPaths() { return CFPreferencesCopyAppValue(QLatin1String(kRecentDocumentsKey)).toStringList(); }

} // namespace

NSDocumentController& NSDocumentController::sharedDocumentController()
{
    static NSDocumentController controller;
    return controller;
}

void NSDocumentController::setDocumentClass(const NSDocumentType& type, DocumentFactory factory)
{
    type_ = type;
    factory_ = std::move(factory);
    // Both choices of setOpenPanelTypes are dropped here, so that method has to be called after
    // this one to have an effect.
    openPanelTypes_ = nullptr;
    opener_ = nullptr;
}

void NSDocumentController::setOpenPanelTypes(TypeFilters filters, FilesOpener opener)
{
    openPanelTypes_ = std::move(filters);
    opener_ = std::move(opener);
}

QString NSDocumentController::nextUntitledName() const
{
    // Counts up to the first name that no document without a file shows: with "Untitled" and
    // "Untitled 3" on screen the result is "Untitled 2". A document that has since been saved, or
    // shows another name, frees its number.
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? QStringLiteral("Untitled") : QStringLiteral("Untitled %1").arg(number);
        const bool used = std::any_of(documents_.begin(), documents_.end(), [&](const auto& document) {
            return document->fileURL().isEmpty() && document->displayName() == name;
        });
        if (!used)
            return name;
    }
}

NSDocument* NSDocumentController::newDocument()
{
    if (!factory_)
        return nullptr;
    std::unique_ptr<NSDocument> made = factory_();
    made->setUntitledName(nextUntitledName());
    NSDocument* document = addDocument(std::move(made));
    document->makeWindowControllers();
    document->showWindows();
    return document;
}

NSDocument* NSDocumentController::newTransientDocument()
{
    NSDocument* document = newDocument();
    if (document)
        document->setTransient(true);
    return document;
}

NSDocument* NSDocumentController::transientDocument() const
{
    for (const auto& document : documents_)
        if (document->isTransient())
            return document.get();
    return nullptr;
}

void NSDocumentController::replaceTransientDocument()
{
    if (NSDocument* transient = transientDocument())
        transient->close();
}

NSDocument* NSDocumentController::openDocumentWithContentsOfURL(const QUrl& url, bool display, NSError* outError)
{
    // A file that is already open is not read again, so the unsaved changes in its document stay.
    if (NSDocument* open = documentForURL(url)) {
        if (display)
            open->showWindows();
        current_ = open;
        return open;
    }
    if (!factory_)
        return nullptr;
    std::unique_ptr<NSDocument> read = factory_();
    // Read before the document joins the list: on failure the unique_ptr deletes it, and neither
    // the list, the recent files nor the screen has seen it.
    if (!read->readFromURL(url, type_.identifier, outError))
        return nullptr;
    read->setFileURL(url);
    NSDocument* document = addDocument(std::move(read));
    noteNewRecentDocumentURL(url);
    document->makeWindowControllers();
    if (display) {
        document->showWindows();
        // After the new window shows, so that the last window never closes.
        replaceTransientDocument();
    }
    return document;
}

NSDocument* NSDocumentController::openDocumentReportingErrors(const QUrl& url)
{
    NSError error;
    NSDocument* document = openDocumentWithContentsOfURL(url, true, &error);
    if (!document)
        presentError(error, url);
    return document;
}

void NSDocumentController::openDocument(QWidget* window)
{
    OpenPanelRequest request;
    request.title = QStringLiteral("Open");
    request.fileTypes = {type_.extension};
    if (openPanelTypes_)
        request.typeFilters = openPanelTypes_();
    request.allowsMultipleSelection = true;
    request.window = window;
    const QList<QUrl> chosen = FilePanels::current().runOpenPanel(request);
    FileOpenReport report;
    openURLs(chosen, report);
    report.present();
}

void NSDocumentController::openURLs(const QList<QUrl>& urls, FileOpenReport& report)
{
    if (opener_) {
        // The opener takes over the whole list of files and adds its own failures to the report.
        opener_(urls, report);
        return;
    }
    for (const QUrl& url : urls) {
        NSError error;
        if (!openDocumentWithContentsOfURL(url, true, &error))
            report.addDocument(QFileInfo(url.toLocalFile()).fileName(), error);
    }
}

void NSDocumentController::presentError(const NSError& error, const QUrl& url)
{
    FileOpenReport report;
    report.addDocument(QFileInfo(url.toLocalFile()).fileName(), error);
    report.present();
}

QList<NSDocument*> NSDocumentController::documents() const
{
    QList<NSDocument*> list;
    for (const auto& document : documents_)
        list.append(document.get());
    return list;
}

NSDocument* NSDocumentController::documentForURL(const QUrl& url) const
{
    // Documents without a file are passed over below, as they have no path to compare.
    const QString path = canonicalPath(url);
    for (const auto& document : documents_)
        if (!document->fileURL().isEmpty() && canonicalPath(document->fileURL()) == path)
            return document.get();
    return nullptr;
}

NSDocument* NSDocumentController::addDocument(std::unique_ptr<NSDocument> document)
{
    documents_.push_back(std::move(document));
    // Taken from the list, because the parameter is empty once it has been moved from.
    current_ = documents_.back().get();
    return current_;
}

void NSDocumentController::removeDocument(NSDocument* document)
{
    // A document that is not in the list is ignored, so removing one twice does no harm.
    const auto it = std::find_if(documents_.begin(), documents_.end(),
                                 [document](const auto& held) { return held.get() == document; });
    if (it == documents_.end())
        return;
    // The document may be inside its window's close event: delete it later.
    it->release()->deleteLater();
    // The entry holds null after the release, so erasing it does not delete the document a second
    // time.
    documents_.erase(it);
    // The document added last stands in until a window reports that it became main; it need not be
    // the one used last.
    if (current_ == document)
        current_ = documents_.empty() ? nullptr : documents_.back().get();
}

void NSDocumentController::documentDidBecomeMain(NSDocument* document) { current_ = document; }

bool NSDocumentController::closeAllDocuments()
{
    // Works on a copy of the list, since close takes each document out of documents_ while the
    // loop runs. Each document is closed before the next is asked about, so a cancel at the third
    // leaves the first two closed.
    for (NSDocument* document : documents()) {
        if (!document->canCloseDocument())
            return false;
        document->close();
    }
    return true;
}

QList<QUrl> NSDocumentController::recentDocumentURLs() const
{
    QList<QUrl> urls;
    for (const QString& path : recentPaths())
        if (!path.isEmpty())
            urls.append(QUrl::fromLocalFile(path));
    return urls;
}

void NSDocumentController::noteNewRecentDocumentURL(const QUrl& url)
{
    QStringList paths = recentPaths();
    const QString path = recentPath(url);
    // Removing the path first moves a known file to the front instead of listing it twice: noting
    // C in A, B, C gives C, A, B. A new file added to a full list of ten makes eleven, and the cut
    // below drops the oldest.
    paths.removeAll(path);
    paths.prepend(path);
    storeRecentPaths(paths.mid(0, kMaxRecentDocuments));
}

void NSDocumentController::openRecentDocumentURL(const QUrl& url)
{
    const QFileInfo file(url.toLocalFile());
    FileOpenReport report;
    // Only a missing file leaves the list; one that exists but fails to open is reported and keeps
    // its entry.
    if (file.exists()) {
        openURLs({url}, report);
    } else {
        report.add(file.fileName(), QStringLiteral("It has been moved, renamed or deleted, and is taken off the "
                                                   "list of recent files."));
        QStringList paths = recentPaths();
        paths.removeAll(recentPath(url));
        storeRecentPaths(paths);
    }
    report.present();
}

void NSDocumentController::clearRecentDocuments() { storeRecentPaths({}); }

void NSDocumentController::storeRecentPaths(const QStringList& paths)
{
    CFPreferencesSetAppValue(QLatin1String(kRecentDocumentsKey), paths.isEmpty() ? QVariant() : QVariant(paths));
    // Emitted at each store, even when the list comes out unchanged.
    emit recentDocumentsChanged();
}

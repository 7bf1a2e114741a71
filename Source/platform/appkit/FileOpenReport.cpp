/*
 * Gathers the files that failed to open and turns them into a single alert. Both ways of adding
 * end in the same list, kept in the order of the calls. Presenting empties that list, so one
 * object can serve several requests in turn.
 */
#include "platform/appkit/FileOpenReport.h"

#include "platform/appkit/AlertPresenter.h"

#include <QStringList>

void FileOpenReport::add(const QString& name, const QString& reason, Kind kind)
{
    entries_.push_back({name, reason, kind});
}

void FileOpenReport::addDocument(const QString& name, const NSError& error)
{
    // An error without a reason text still gets a line of its own, built from its code and domain.
    add(name,
        error.localizedFailureReason.isEmpty() ? QStringLiteral("Error %1 (%2).").arg(error.code).arg(error.domain)
                                               : error.localizedFailureReason,
        Kind::Document);
}

void FileOpenReport::present(QWidget* sheetWindow)
{
    if (entries_.empty())
        return;
    AlertRequest alert;
    alert.sheetWindow = sheetWindow;
    if (entries_.size() == 1) {
        const Entry& only = entries_.front();
        alert.headline = only.kind == Kind::Document
                             ? QStringLiteral("The document \u201c%1\u201d could not be opened.").arg(only.name)
                             : QStringLiteral("The file \u201c%1\u201d could not be opened.").arg(only.name);
        alert.message = only.reason;
    } else {
        alert.headline = QStringLiteral("%1 files could not be opened.").arg(entries_.size());
        QStringList lines;
        // With 15 entries, twelve are listed and the last line reads "And 3 more."; with exactly
        // twelve that line is absent.
        for (std::size_t i = 0; i < entries_.size() && i < std::size_t(kMaxListed); ++i)
            lines << QStringLiteral("\u201c%1\u201d: %2").arg(entries_[i].name, entries_[i].reason);
        if (entries_.size() > std::size_t(kMaxListed))
            lines << QStringLiteral("And %1 more.").arg(entries_.size() - std::size_t(kMaxListed));
        alert.message = lines.join(QLatin1Char('\n'));
    }
    // Emptied before the alert runs, so a failure added while it is up waits for the next one.
    entries_.clear();
    AlertPresenter::current().present(alert);
}

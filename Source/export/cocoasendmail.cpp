/*
 * Builds an xdg-email command line from the message's parts and starts it through the launcher.
 * Empty parts are dropped, line ends are converted and the attachment's path is made absolute
 * first. If the program cannot be started, the launcher's failure callback shows an alert.
 */
#include "export/cocoasendmail.h"

#include "platform/services/Launcher.h"
#include "toolkit/CocoaGlue.h"

#include <QFileInfo>

namespace {

QString unixLineEnds(QString text)
{
    // Pairs must go first, or "\r\n" would turn into two line feeds. Lone returns follow:
    // "Enjoy:\r\r" becomes "Enjoy:\n\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// xdg-email refuses an option with an empty value.
void addOption(QStringList& arguments, const char* option, const QString& value)
{
    if (!value.isEmpty())
        arguments << QLatin1String(option) << value;
}

void tellNotOpened(const LaunchFailure& failure, const QString& attachment)
{
    const QString yourself = attachment.isEmpty()
                                 ? QString()
                                 : QStringLiteral(", or attach the picture yourself: it is at \"%1\"").arg(attachment);
    // Both values are filled in by one arg call, so a "%1" or "%2" inside the reason or the file's
    // path is shown as it is and not replaced.
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to create mail message"),
                                   QStringLiteral("I was unable to open a new message in your mail program: %1. Please "
                                                  "install or choose a mail program%2.")
                                       .arg(failure.reason, yourself));
}

} // namespace

void sendmailviacocoa(const QString& recipient, const QString& subject, const QString& content,
                      const QString& attachment, bool /*send*/)
{
    QStringList arguments{QStringLiteral("--utf8")};
    addOption(arguments, "--to", recipient);
    addOption(arguments, "--subject", subject);
    addOption(arguments, "--body", unixLineEnds(content));
    // An absolute path can never be taken for an option.
    const QString attached = attachment.isEmpty() ? QString() : QFileInfo(attachment).absoluteFilePath();
    addOption(arguments, "--attach", attached);
    // The callback holds its own copy of the path, so it does not depend on this function's
    // locals.
    Launcher::current().startProgram(QStringLiteral("xdg-email"), arguments,
                                     [attached](const LaunchFailure& failure) { tellNotOpened(failure, attached); });
}

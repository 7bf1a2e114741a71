#include "export/cocoasendmail.h"

#include "platform/services/Launcher.h"
#include "toolkit/CocoaGlue.h"

#include <QFileInfo>

namespace {

QString unixLineEnds(QString text)
{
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

} // namespace

void sendmailviacocoa(const QString& recipient, const QString& subject, const QString& content,
                      const QString& attachment, bool /*send*/)
{
    QStringList arguments{QStringLiteral("--utf8")};
    addOption(arguments, "--to", recipient);
    addOption(arguments, "--subject", subject);
    addOption(arguments, "--body", unixLineEnds(content));
    // An absolute path can never be taken for an option.
    addOption(arguments, "--attach", attachment.isEmpty() ? QString() : QFileInfo(attachment).absoluteFilePath());
    if (Launcher::current().startProgram(QStringLiteral("xdg-email"), arguments))
        return;
    QString message = QStringLiteral("I was unable to start your mail program (xdg-email).");
    if (!attachment.isEmpty())
        message += QStringLiteral(" The picture is at \"%1\".").arg(attachment);
    COCOAGLUE_CONOTIFYWITHHEADLINE(QStringLiteral("Unable to create mail message"), message);
}

#include "platform/appkit/NSAttributedString.h"

#include <QFile>

NSAttributedString NSAttributedString::fromHtml(const QString& html)
{
    NSAttributedString text;
    text.fragment_ = QTextDocumentFragment::fromHtml(html);
    return text;
}

std::optional<NSAttributedString> NSAttributedString::initWithPath(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Qt would read the file's last line break as a trailing blank.
    return fromHtml(QString::fromUtf8(file.readAll()).trimmed());
}

#include "platform/appkit/NSAttributedString.h"

#include "platform/appkit/NSTextStorage.h"

#include <QFile>

NSAttributedString NSAttributedString::fromHtml(const QString& html)
{
    // The storage answers the parser's requests for images by name with nothing.
    const NSTextStorage noResources;
    NSAttributedString text;
    text.fragment_ = QTextDocumentFragment::fromHtml(html, &noResources);
    return text;
}

NSAttributedString NSAttributedString::withFragment(const QTextDocumentFragment& fragment)
{
    NSAttributedString text;
    text.fragment_ = fragment;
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

#include "platform/foundation/MessageText.h"

QString quotedInMessage(const QString& text)
{
    QString line = text.size() > kMaxQuotedLength ? text.left(kMaxQuotedLength - 1) : text;
    // A character outside the basic plane is not cut in half.
    if (text.size() > kMaxQuotedLength && line.back().isHighSurrogate())
        line.chop(1);
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return text.size() > kMaxQuotedLength ? line + QChar(0x2026) : line;
}

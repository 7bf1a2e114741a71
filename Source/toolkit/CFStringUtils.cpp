#include "toolkit/CFStringUtils.h"

namespace {

QString joined(const QString& first, const QString& second, const QString& separator)
{
    if (first.isNull() || second.isNull())
        return {};
    return first + separator + second;
}

} // namespace

bool CFSTRINGUTILS_CFSTRINGENDSON(const QString& string, const QString& suffix, bool ignoreCase)
{
    if (string.isNull() || suffix.isNull())
        return false;
    // Character by character, so that a case mapping that changes the length
    // (ß to SS) cannot make the cut below take the wrong number of characters.
    return string.endsWith(suffix, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

void CFSTRINGUTILS_CFDROPENDING(QString& string, const QString& suffix)
{
    if (CFSTRINGUTILS_CFSTRINGENDSON(string, suffix, true))
        string.chop(suffix.size());
}

QString CFSTRINGUTILS_CREATECOMBINEDANDRELEASECOMPONENTS(const QString& first, const QString& second)
{
    return joined(first, second, QStringLiteral(" "));
}

QString CFSTRINGUTILS_CREATECOMBINEDANDRELEASECOMPONENTSWITHSEPERATOR(const QString& first, const QString& second,
                                                                      const QString& separator)
{
    return joined(first, second, separator);
}

QString CFSTRINGUTILS_CREATECOMBINEDSTRING(const QString& first, const QString& second)
{
    return joined(first, second, QStringLiteral(" "));
}

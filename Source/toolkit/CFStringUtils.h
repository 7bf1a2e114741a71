#pragma once
// Suffix tests and joins on platform strings. A null QString stands for a
// missing string. The "release" variants exist for the callers that hand over
// their inputs; with QString values nothing needs releasing, so they differ
// from the plain join only in their separator.

#include <QString>

// Both strings must be given (false otherwise); ignoreCase compares without a
// locale.
bool CFSTRINGUTILS_CFSTRINGENDSON(const QString& string, const QString& suffix, bool ignoreCase);
// Cuts the suffix off when the string ends with it without regard to case;
// otherwise leaves the string as it is.
void CFSTRINGUTILS_CFDROPENDING(QString& string, const QString& suffix);
// first + " " + second; null when either is null.
QString CFSTRINGUTILS_CREATECOMBINEDANDRELEASECOMPONENTS(const QString& first, const QString& second);
// first + separator + second; null when the first or the second is null.
QString CFSTRINGUTILS_CREATECOMBINEDANDRELEASECOMPONENTSWITHSEPERATOR(const QString& first, const QString& second,
                                                                      const QString& separator);
QString CFSTRINGUTILS_CREATECOMBINEDSTRING(const QString& first, const QString& second);

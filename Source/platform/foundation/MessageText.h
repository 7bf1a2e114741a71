#pragma once
// Text from outside (a file, a server) quoted in a message: on one line and cut
// to a short, visible bound, so that a hostile file cannot fill an alert.

#include <QString>

inline constexpr qsizetype kMaxQuotedLength = 64;

// Control characters become spaces; beyond kMaxQuotedLength characters the
// text is cut and ends in "…".
QString quotedInMessage(const QString& text);

#pragma once
// The Mac OS Roman encoding of short strings; Qt 6 has no codec for it.

#include <QString>

#include <cstddef>
#include <optional>
#include <string>

QString MacRomanToQString(const char* bytes, std::size_t length);

// Absent when a character has no Mac OS Roman byte.
std::optional<std::string> QStringToMacRoman(const QString& text);

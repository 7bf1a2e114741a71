#pragma once
// MD5 and SHA-1 digests written as upper-case hexadecimal text.

#include "platform/carbon/Str255.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

using SHA1Buf = std::array<std::uint8_t, 20>;

// The MD5 of the text's UTF-8 bytes as 32 digits; a null text gives 32 zeros.
Str255 MD5GLUE_HASHUTF8STRING(const QString& text);
Str255 MD5GLUE_BYTE2HEX(std::uint8_t byte);
// "?" for a value above 15.
char MD5GLUE_NIB2CHAR(std::uint8_t nibble);
// All zeros for a null buffer.
SHA1Buf MD5GLUE_GETSHA1HASHFORCFDATA(const QByteArray& data);
Str255 MD5GLUE_SHA1HASH2STRING(const SHA1Buf& hash);

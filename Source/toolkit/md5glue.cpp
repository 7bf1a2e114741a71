/*
 * Computes the MD5 digest of text and the SHA-1 digest of data, and writes digests as upper-case
 * hexadecimal through hexOf. A null input is not hashed and gives a digest of zeros, whereas an
 * empty input that is not null gets its real digest.
 */
#include "toolkit/md5glue.h"

#include <QCryptographicHash>

#include <algorithm>

namespace {

Str255 hexOf(const std::uint8_t* bytes, std::size_t count)
{
    Str255 text;
    // Two characters for each byte, high nibble first, so the 16 bytes of an MD5 digest give 32.
    for (std::size_t i = 0; i < count; ++i)
        text += MD5GLUE_BYTE2HEX(bytes[i]);
    return text;
}

// UTF-8 cannot carry a lone surrogate; Qt would write U+FFFD, the digest wants "?".
QString loneSurrogatesAsQuestionMarks(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate needs a low one after it, a low one needs a high one before it, and
        // other characters pass. Replacing in place does not disturb later checks, because a high
        // surrogate that was replaced had no low one following.
        const bool paired = c.isHighSurrogate() ? i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
                                                : !c.isLowSurrogate() || (i > 0 && text.at(i - 1).isHighSurrogate());
        if (!paired)
            text[i] = QLatin1Char('?');
    }
    return text;
}

} // namespace

char MD5GLUE_NIB2CHAR(std::uint8_t nibble)
{
    if (nibble < 10)
        return static_cast<char>('0' + nibble);
    if (nibble < 16)
        return static_cast<char>('A' + nibble - 10);
    return '?';
}

Str255 MD5GLUE_BYTE2HEX(std::uint8_t byte)
{
    const char pair[2] = {MD5GLUE_NIB2CHAR(byte >> 4), MD5GLUE_NIB2CHAR(byte % 16)};
    return Str255(std::string_view(pair, 2));
}

Str255 MD5GLUE_HASHUTF8STRING(const QString& text)
{
    std::array<std::uint8_t, 16> digest{};
    if (!text.isNull()) {
        const QString clean = loneSurrogatesAsQuestionMarks(text);
        const QByteArray md5 = QCryptographicHash::hash(clean.toUtf8(), QCryptographicHash::Md5);
        // An MD5 digest is 16 bytes long, which is exactly the size of the array.
        std::copy_n(reinterpret_cast<const std::uint8_t*>(md5.constData()), digest.size(), digest.begin());
    }
    return hexOf(digest.data(), digest.size());
}

SHA1Buf MD5GLUE_GETSHA1HASHFORCFDATA(const QByteArray& data)
{
    SHA1Buf hash{};
    if (!data.isNull()) {
        const QByteArray sha = QCryptographicHash::hash(data, QCryptographicHash::Sha1);
        std::copy_n(reinterpret_cast<const std::uint8_t*>(sha.constData()), hash.size(), hash.begin());
    }
    return hash;
}

Str255 MD5GLUE_SHA1HASH2STRING(const SHA1Buf& hash) { return hexOf(hash.data(), hash.size()); }

/*
 * Converts, upper-cases and tests Str255 text, which keeps its length in byte 0 and its characters
 * from byte 1 on. The tests for an ending compare through COMMONPROCS_UPPERCASE and so ignore case
 * and diacritical marks, while the search for a character compares exact bytes.
 */
#include "toolkit/commonprocs.h"

#include "platform/core/MacRoman.h"
#include "platform/foundation/CFUUID.h"

#include <QUuid>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Each Mac OS Roman byte in upper case without its diacritical mark; a byte
// whose upper-case letter has no Mac OS Roman byte stays as it is.
std::array<std::uint8_t, 256> makeUpperTable()
{
    std::array<std::uint8_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // Form D splits a letter from its mark, so the first unit is the bare letter: "é" yields
        // "e", then "E".
        const QString base = MacRomanToQString(&byte, 1).normalized(QString::NormalizationForm_D).left(1);
        const auto upper = QStringToMacRoman(base.toUpper());
        // The size test matters for letters whose upper case is longer: "ß" becomes "SS", so its
        // own byte is kept.
        table[b] = upper && upper->size() == 1 ? static_cast<std::uint8_t>((*upper)[0]) : static_cast<std::uint8_t>(b);
    }
    return table;
}

} // namespace

QString COMMONPROCS_MAKECFSTRING(const Str255& text) { return text.toQString(); }

Str255 COMMONPROCS_CF2PSTRING(const QString& text) { return text.isNull() ? Str255() : Str255::fromQString(text); }

void COMMONPROCS_ZERODELIMITSTRING(Str255& text)
{
    // The zero lies just past the text and is not counted in the length. In a full string it takes
    // the place of the last character.
    text[std::min<std::size_t>(text.length() + 1, Str255::kCapacity)] = 0;
}

void COMMONPROCS_ZERODELIMITED2P(Str255& buffer)
{
    constexpr std::size_t kMax = Str255::kCapacity - 1;
    std::uint8_t* bytes = buffer.data();
    // Without a zero among the first kMax bytes, kMax bytes are taken as the text.
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(bytes, 0, kMax));
    const std::size_t length = nul ? static_cast<std::size_t>(nul - bytes) : kMax;
    // The ranges overlap, hence memmove. The length is set afterwards because it goes into byte 0,
    // which holds the first character until the move.
    std::memmove(bytes + 1, bytes, length);
    buffer.setLength(length);
}

CFRange COMMONPROCS_CFRANGEMAKE(CFIndex location, CFIndex length) { return CFRangeMake(location, length); }

Str255 COMMONPROCS_UPPERCASE(const Str255& text)
{
    static const auto table = makeUpperTable();
    Str255 result = text;
    for (std::size_t i = 1; i <= result.length(); ++i)
        result[i] = table[result[i]];
    return result;
}

bool COMMONPROCS_STRINGENDSON(const Str255& text, const Str255& ending)
{
    // A text equal to its ending does not count: "a.jpg" ends on ".JPG", but ".jpg" alone does
    // not.
    if (ending.length() >= text.length())
        return false;
    const Str255 upperText = COMMONPROCS_UPPERCASE(text);
    return upperText.view().ends_with(COMMONPROCS_UPPERCASE(ending).view());
}

void COMMONPROCS_DROPENDING(Str255& text, const Str255& ending)
{
    // Cutting by the ending's length is exact, because upper-casing replaces byte for byte and
    // keeps the length.
    if (COMMONPROCS_STRINGENDSON(text, ending))
        text.setLength(text.length() - ending.length());
}

bool COMMONPROCS_STRINGCONTAINSCHAR(const Str255& text, char character)
{
    return text.view().find(character) != std::string_view::npos;
}

bool COMMONPROCS_STRINGMAYBEEMAIL(const Str255& text)
{
    // A loose test that ignores order and position: "a.b@c" passes.
    return text.length() >= 5 && COMMONPROCS_STRINGCONTAINSCHAR(text, '@') && COMMONPROCS_STRINGCONTAINSCHAR(text, '.');
}

Str255 COMMONPROCS_MAKEUUID() { return Str255(CFUUIDCreate().toString(QUuid::WithoutBraces).toUpper().toStdString()); }

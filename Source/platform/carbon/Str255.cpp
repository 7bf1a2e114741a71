/*
 * Fills the bytes behind the length byte; assign is an append to an emptied string, so both cut at
 * the capacity alike.
 */
#include "platform/carbon/Str255.h"

#include "platform/core/MacRoman.h"

#include <algorithm>
#include <cstring>

void Str255::assign(std::string_view text)
{
    setLength(0);
    append(text);
}

void Str255::append(std::string_view text)
{
    const std::size_t old = length();
    // With 250 bytes held, 10 more add only 5. The length byte cannot exceed 255, so the
    // difference is never negative.
    const std::size_t n = std::min(text.size(), kCapacity - old);
    std::memcpy(bytes_.data() + 1 + old, text.data(), n);
    setLength(old + n);
}

QString Str255::toQString() const
{
    return MacRomanToQString(reinterpret_cast<const char*>(bytes_.data() + 1), length());
}

Str255 Str255::fromQString(const QString& text)
{
    const auto bytes = QStringToMacRoman(text);
    if (!bytes || bytes->size() > kCapacity)
        return {};
    return Str255(*bytes);
}

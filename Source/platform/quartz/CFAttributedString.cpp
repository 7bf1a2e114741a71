/*
 * Keeps attributes as a list of spans in the order they were set, and settles overlaps only when a
 * value is read. Setting cuts the range to the string and appends a span, leaving older ones
 * untouched. Reading scans the list from its newest end.
 */
#include "platform/quartz/CFAttributedString.h"

#include <algorithm>

namespace {

bool contains(const CFRange& r, CFIndex location) { return location >= r.location && location < r.location + r.length; }

} // namespace

CFAttributeValue CFAttributedString::attribute(CFIndex location, CFAttributeKey key) const
{
    // Newest first, so the last span set over a character wins: red over 0 to 9, then blue over 3
    // to 5, gives blue at 4 and red at 6.
    for (auto it = spans.rbegin(); it != spans.rend(); ++it)
        if (it->key == key && contains(it->range, location))
            return it->value;
    return {};
}

CFAttributedStringRef CFAttributedStringCreate(const QString& string)
{
    return std::make_shared<const CFAttributedString>(CFAttributedString{string, {}});
}

CFMutableAttributedStringRef CFAttributedStringCreateMutable(CFIndex) { return std::make_shared<CFAttributedString>(); }

CFMutableAttributedStringRef CFAttributedStringCreateMutableCopy(CFIndex, const CFAttributedStringRef& source)
{
    return source ? std::make_shared<CFAttributedString>(*source) : nullptr;
}

CFIndex CFAttributedStringGetLength(const CFAttributedStringRef& s) { return s ? s->string.size() : 0; }

QString CFAttributedStringGetString(const CFAttributedStringRef& s) { return s ? s->string : QString(); }

void CFAttributedStringSetAttribute(const CFMutableAttributedStringRef& s, CFRange range, CFAttributeKey key,
                                    CFAttributeValue value)
{
    if (!s)
        return;
    const CFIndex start = std::clamp<CFIndex>(range.location, 0, s->string.size());
    // The lower bound is start, so a negative length gives an empty range and adds nothing. On ten
    // characters, location -2 and length 5 become start 0, end 3.
    const CFIndex end = std::clamp<CFIndex>(range.location + range.length, start, s->string.size());
    if (end > start)
        s->spans.push_back({CFRangeMake(start, end - start), key, std::move(value)});
}

CFAttributeValue CFAttributedStringGetAttribute(const CFAttributedStringRef& s, CFIndex location, CFAttributeKey key,
                                                CFRange* effectiveRange)
{
    if (!s || location < 0 || location >= s->string.size()) {
        if (effectiveRange)
            *effectiveRange = CFRangeMake(0, 0);
        return {};
    }
    const CFAttributeValue value = s->attribute(location, key);
    if (effectiveRange) {
        // Grows one character at a time and compares values, so neighbouring spans with the same
        // value merge. Colours compare as shared handles: two equal colours created apart end the
        // range.
        CFIndex first = location, last = location;
        while (first > 0 && s->attribute(first - 1, key) == value)
            --first;
        while (last + 1 < s->string.size() && s->attribute(last + 1, key) == value)
            ++last;
        *effectiveRange = CFRangeMake(first, last - first + 1);
    }
    return value;
}

#pragma once
// Attributed strings: a text with fonts, colours and paragraph styles over
// ranges of its UTF-16 characters. A later attribute over a range replaces an
// earlier one of the same key there.

#include "platform/core/CFBase.h"
#include "platform/quartz/CGColor.h"
#include "platform/quartz/CTFont.h"
#include "platform/quartz/CTParagraphStyle.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

enum class CFAttributeKey { Font, ForegroundColor, ParagraphStyle };
inline constexpr CFAttributeKey kCTFontAttributeName = CFAttributeKey::Font;
inline constexpr CFAttributeKey kCTForegroundColorAttributeName = CFAttributeKey::ForegroundColor;
inline constexpr CFAttributeKey kCTParagraphStyleAttributeName = CFAttributeKey::ParagraphStyle;

using CFAttributeValue = std::variant<std::monostate, CTFontRef, CGColorRef, CTParagraphStyleRef>;

struct CFAttributedString {
    struct Span {
        CFRange range;
        CFAttributeKey key;
        CFAttributeValue value;
    };
    QString string;
    std::vector<Span> spans; // in the order they were set

    // The value of key at a character, or monostate.
    CFAttributeValue attribute(CFIndex location, CFAttributeKey key) const;
    template <typename T>
    T get(CFIndex location, CFAttributeKey key) const
    {
        const CFAttributeValue v = attribute(location, key);
        const T* p = std::get_if<T>(&v);
        return p ? *p : T{};
    }
};
using CFAttributedStringRef = std::shared_ptr<const CFAttributedString>;
using CFMutableAttributedStringRef = std::shared_ptr<CFAttributedString>;

CFAttributedStringRef CFAttributedStringCreate(const QString& string);
CFMutableAttributedStringRef CFAttributedStringCreateMutable(CFIndex maxLength = 0);
// A copy that changes apart from the original; nil for nil.
CFMutableAttributedStringRef CFAttributedStringCreateMutableCopy(CFIndex maxLength,
                                                                 const CFAttributedStringRef& source);

CFIndex CFAttributedStringGetLength(const CFAttributedStringRef& s);
QString CFAttributedStringGetString(const CFAttributedStringRef& s);

// The range is cut to the string; nothing for nil.
void CFAttributedStringSetAttribute(const CFMutableAttributedStringRef& s, CFRange range, CFAttributeKey key,
                                    CFAttributeValue value);
// The value at a character (monostate when none) and, when asked, the longest
// range around it with that same value.
CFAttributeValue CFAttributedStringGetAttribute(const CFAttributedStringRef& s, CFIndex location, CFAttributeKey key,
                                                CFRange* effectiveRange = nullptr);

#pragma once
// Conversions between the client's UnicodeString and Qt's QString; both are UTF-16, so nothing is lost. And the
// part of a value that a cell or a status panel shows.

#include <QString>

#include "platform/UnicodeString.h"

inline QString qstr(const UnicodeString& s)
{
    return QString::fromUtf16(s.u16().data(), static_cast<qsizetype>(s.u16().size()));
}

inline UnicodeString ustr(const QString& s)
{
    return UnicodeString(std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size())));
}

// A grid cell or a status panel shows at most this many characters of a value, so that no value's length can
// freeze a window or widen it; the value itself is kept whole for what the window does with it.
inline constexpr qsizetype MaxShownLength = 1000;

// The first MaxShownLength characters of `text` (one fewer where the cut would split a surrogate pair).
inline QString ShownText(std::u16string_view text)
{
    size_t length = std::min(text.size(), static_cast<size_t>(MaxShownLength));
    if (length < text.size() && length > 0 && QChar::isHighSurrogate(text[length - 1]))
        --length;
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(length));
}

inline QString ShownText(const QString& text)
{
    return ShownText(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size())));
}

inline QString ShownText(const UnicodeString& text)
{
    return ShownText(std::u16string_view(text.u16()));
}

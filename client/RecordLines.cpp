#include "client/RecordLines.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string_view>

#include "client/QtText.h"
#include "client/ServerReplies.h"
#include "client/StringGrid.h"
#include "platform/StringList.h"
#include "utils/Formatting.h"

namespace {

struct Column {
    int width;
    const char* header;
};

constexpr Column Columns[] = {
    {50, "№"},       {0, "Id"},   {200, "Название"},          {150, "Режиссёр"},
    {100, "Страна"}, {40, "Год"}, {110, "Продолжительность"}, {200, "Жанр"},
    {300, "Актёры"},
};

constexpr int DurationColumn = 6;

// The whole seconds at the start of a text as the C library reads the number there: "." as decimal point
// whatever the process locale, leading blanks and a sign taken, cut toward zero; 0 when the text does not begin
// with a number, and a number beyond the int range is held at its end rather than overflowing.
int leadingSeconds(const UnicodeString& text)
{
    const std::string bytes = text.ToUtf8();
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    if (p != end && *p == '-')
        return 0;  // a second sign, which from_chars alone would take
    double value = 0;
    const auto [stop, error] = std::from_chars(p, end, value);
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: only a negative exponent makes it small.
        const std::string_view number(p, size_t(stop - p));
        const auto e = number.find_first_of("eE");
        value = e != std::string_view::npos && number.substr(e + 1, 1) == "-" ? 0.0 : HUGE_VAL;
    } else if (error != std::errc() || std::isnan(value)) {
        return 0;
    }
    value = std::trunc(negative ? -value : value);
    return static_cast<int>(std::clamp(value, double(INT_MIN), double(INT_MAX)));
}

// Field `index` of a record line: the text between its index-th and its next tab; empty past the last field.
std::u16string_view recordField(std::u16string_view line, int index)
{
    size_t start = 0;
    for (int i = 0; i < index; ++i) {
        const size_t tab = line.find(u'\t', start);
        if (tab == std::u16string_view::npos)
            return {};
        start = tab + 1;
    }
    return line.substr(start, line.find(u'\t', start) - start);
}

// Every `escape` (a backslash and one letter) of `text` replaced, from left to right; in one pass over the text,
// so that a value full of escapes costs no more than any other.
std::u16string replaced(std::u16string_view text, std::u16string_view escape, std::u16string_view replacement)
{
    std::u16string result;
    result.reserve(text.size());
    for (size_t from = 0;;) {
        const size_t at = text.find(escape, from);
        result.append(text.substr(from, at - from));
        if (at == std::u16string_view::npos)
            return result;
        result.append(replacement);
        from = at + escape.size();
    }
}

}  // namespace

void SetupRecordGrid(TStringGrid& grid)
{
    for (int col = 0; col < grid.ColCount(); ++col) {
        grid.SetColWidth(col, Columns[col].width);
        grid.SetTitle(col, Columns[col].header);
    }
    grid.SetFixedCols(2);
}

bool ShowRecordReply(TStringGrid& grid, UnicodeString reply)
{
    const std::u16string_view text = reply.u16();
    const UnicodeString first(std::u16string(text.substr(0, LineEnd(text, 0))));
    if (first != UnicodeString("OK")) {
        ShowAccountRefusal(first);
        return false;
    }
    grid.ShowRecordLines(std::move(reply));
    return true;
}

void ShowRecordLines(TStringGrid& grid, const TStringList& lines)
{
    grid.ShowRecordLines(lines.Text());
}

UnicodeString RecordCell(std::u16string_view line, int col)
{
    const UnicodeString field(std::u16string(recordField(line, col - 1)));
    return col == DurationColumn ? GetTimeForMovieRus(leadingSeconds(field)) : deenc(field, " ");
}

QString ShownRecordCell(std::u16string_view line, int col)
{
    // An escape of two characters shows as one blank, so a value's first MaxShownLength characters come from at
    // most twice as many of its field; one more tells whether the last of those begins an escape.
    const std::u16string_view field = recordField(line, col - 1);
    const size_t enough = 2 * size_t(MaxShownLength) + 1;
    if (col == DurationColumn || field.size() <= enough)
        return ShownText(RecordCell(line, col));
    return ShownText(deenc(std::u16string(field.substr(0, enough)), " "));
}

UnicodeString deenc(const UnicodeString& text, const UnicodeString& replacement)
{
    const bool literal = replacement.IsEmpty();
    const std::u16string_view instead = replacement.u16();
    std::u16string result = replaced(text.u16(), u"\\r", literal ? u"\r" : instead);
    result = replaced(result, u"\\n", literal ? u"\n" : instead);
    return UnicodeString(replaced(result, u"\\t", literal ? u"\t" : instead));
}

/*
 * Tests for the text helpers of utils/Fields.h. They cover picking one field or all fields by
 * delimiters, splitting and joining lists, plain and word-aware replacing, cyclic searching,
 * counting carriage returns, the delimiter character tables, joining broken lines into paragraphs,
 * and capitalising. Most tests are tables of inputs and exact expected outputs.
 */
#include "utils/Fields.h"

#include "platform/Exception.h"
#include "tests/utils/TestSupport.h"

TEST(GetFieldFromString, FieldsOfTheWorkedExamples)
{
    struct Case {
        const char* text;
        const char* delimiter;
        Lines fields;
    };
    // Multi-character delimiters are consumed whole: "a,,b,,c" with ",," gives a, b, c. An empty
    // delimiter gives an empty field at every index, and index -1 always gives an empty field.
    const Case cases[] = {
        {"a\t\tb\t", "\t", {"a", "", "b", "", ""}},
        {"\tx", "\t", {"", "x", "", "", ""}},
        {"a,,b,,c", ",,", {"a", "b", "c", "", ""}},
        {"a;;;b", ";;", {"a", ";b", "b", "", ""}},
        {"no delimiter", "\t", {"no delimiter", "", "", "", ""}},
        {"a\tb", "", {"", "", "", "", ""}},
        {"", "\t", {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(getFieldFromString(i, c.text, c.delimiter), c.fields[i]) << c.text << " field " << i;
        }
        EXPECT_EQ(getFieldFromString(-1, c.text, c.delimiter), UnicodeString());
    }
}

TEST(GetFieldFromString, CutsARecordLineAtTabs)
{
    const UnicodeString line = "12\tФильм\tРежиссёр\tРоссия\t2001\t5400\tдрама\tактёры";
    EXPECT_EQ(getFieldFromString(1, line, "\t"), UnicodeString("Фильм"));
    EXPECT_EQ(getFieldFromString(7, line, "\t"), UnicodeString("актёры"));
    // The line has eight fields, indices 0 to 7, so index 8 is empty.
    EXPECT_EQ(getFieldFromString(8, line, "\t"), UnicodeString());
}

TEST(SplittingAndJoining, DelimitersAreTriedInListOrderAndConsumedWhole)
{
    TStringList delimiters, fields;
    fill(delimiters, {",", ",,"});
    // The first matching delimiter in list order wins. With "," first, ",," counts as two commas
    // and gives three fields; with ",," first it gives two. An empty text gives one empty field.
    EXPECT_EQ(getFieldsFromString("a,,b", &delimiters, &fields), 3);
    EXPECT_EQ(items(fields), (Lines{"a", "", "b"}));
    fill(delimiters, {",,", ","});
    EXPECT_EQ(getFieldsFromString("a,,b", &delimiters, &fields), 2);
    EXPECT_EQ(items(fields), (Lines{"a", "b"}));
    EXPECT_EQ(getFieldsFromString("", &delimiters, &fields), 1);
    EXPECT_EQ(items(fields), Lines{""});
    // An empty delimiter would never move the scan on; it is passed over.
    fill(delimiters, {"", ";"});
    EXPECT_EQ(getFieldsFromString("x;y", &delimiters, &fields), 2);
}

TEST(SplittingAndJoining, ExplodeAndImplode)
{
    TStringList fields;
    fields.Add("old");
    // explode replaces what the list held, and a trailing delimiter adds a trailing empty item, so
    // "a;b;;c;" gives 5 items.
    EXPECT_EQ(explode(";", "a;b;;c;", &fields), 5);
    EXPECT_EQ(items(fields), (Lines{"a", "b", "", "c", ""}));
    EXPECT_EQ(implode(", ", &fields), UnicodeString("a, b, , c, "));
    EXPECT_EQ(explode("", "whole text", &fields), 1);
    EXPECT_EQ(items(fields), Lines{"whole text"});
    EXPECT_EQ(implode("+", &fields), UnicodeString("whole text"));
    fields.Clear();
    EXPECT_EQ(implode("+", &fields), UnicodeString());
    fields.Add("");
    EXPECT_EQ(implode("+", &fields), UnicodeString());  // one empty item: the list's text is not empty
}

TEST(Replacing, StrReplaceReplacesLeftmostFirstWithoutOverlap)
{
    struct Case {
        const char* search;
        const char* replacement;
        const char* subject;
        const char* expected;
    };
    // Matching goes left to right without overlap, and inserted text is not searched again: "aaa"
    // with "aa" becomes "ba", and "banana" doubles each "a" once. An empty search string leaves
    // the subject as it is.
    const Case cases[] = {
        {"", "x", "abc", "abc"},  {"a", "aa", "banana", "baanaanaa"},
        {"aa", "b", "aaa", "ba"}, {"\\n", "\n", "a\\nb\\n", "a\nb\n"},
        {"z", "y", "abc", "abc"}, {"abc", "", "abcabc", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str_replace(c.search, c.replacement, c.subject), UnicodeString(c.expected)) << c.subject;
    }
}

TEST(Replacing, ReplaceAllWithCaseAndWholeWordOptions)
{
    struct Case {
        const char* text;
        const char* search;
        const char* replacement;
        bool matchCase, wholeWord;
        const char* expected;
        int count;
    };
    const Case cases[] = {
        {"Cat cat catalog", "cat", "dog", false, true, "dog dog catalog", 2},
        {"Cat cat catalog", "cat", "dog", true, false, "Cat dog dogalog", 2},
        {"ab", "a", "x", true, false, "xb", 1},
        {"a", "z", "q", true, false, "a", 0},
        {"aaaa", "aa", "b", true, false, "bb", 2},
        {"abc", "", "x", true, false, "abc", 0},
        {"Ёж ёж, ёжик", "ЁЖ", "кот", false, true, "кот кот, ёжик", 2},
        {"xcat cat", "cat", "dog", true, true, "xcat dog", 1},
        {"ba a a", "a a", "x", true, true, "ba x", 1},  // a failed candidate hides no later position
    };
    for (const Case& c : cases) {
        // count starts at -1 so that the cases with 0 replacements show that it is always set.
        int count = -1;
        EXPECT_EQ(ReplaceAll(c.text, c.search, c.replacement, c.matchCase, c.wholeWord, count),
                  UnicodeString(c.expected))
            << c.text;
        EXPECT_EQ(count, c.count) << c.text;
    }
}

TEST(Finding, FindPosSearchesCyclically)
{
    struct Case {
        const char* text;
        const char* pattern;
        int start;
        bool forward, matchCase, wholeWord;
        int expected;
    };
    // Results are 1-based: the second "two" in "one two one two" is at 13. A forward match at
    // start + 1 and a backward match at start are passed over, so a lone "a" searched from 0 gives
    // -1. A start outside the text gives -1.
    const Case cases[] = {
        {"one two one two", "two", 4, true, true, true, 13},
        {"one two one two", "two", 12, true, true, true, 5},
        {"one two one two", "two", 12, false, true, true, 5},
        {"abcab", "ab", 0, true, true, false, 4},
        {"abcab", "AB", 0, true, false, false, 4},
        {"abcab", "AB", 0, true, true, false, -1},
        {"xtwox two", "two", 0, true, true, true, 7},
        {"a", "a", 0, true, true, false, -1},
        {"abc", "", 0, true, true, false, 2},
        {"abc", "", 3, true, true, false, 2},      // 5 wraps to 2
        {"abc", "", 1, false, true, false, 3},     // 0 wraps to 3
        {"abcab", "b", 4, true, true, false, 2},   // start + 1 is never tried
        {"abcab", "b", 2, false, true, false, 5},  // nor start itself backward
        {"abcab", "ab", 6, true, true, false, -1},
        {"abcab", "ab", -1, true, true, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindPos(c.text, c.pattern, c.start, c.forward, c.matchCase, c.wholeWord), c.expected)
            << c.text << " / " << c.pattern << " from " << c.start;
    }
}

TEST(Finding, SkipCountCountsCarriageReturnsOnly)
{
    // Only '\r' among the first n characters counts: the first 4 characters of "a\r\nb\rc\n" hold
    // one, and any n past the end gives 2.
    EXPECT_EQ(SkipCount("a\r\nb\rc\n", 4), 1);
    EXPECT_EQ(SkipCount("a\r\nb\rc\n", 100), 2);
    EXPECT_EQ(SkipCount("\r\r", 0), 0);
    EXPECT_EQ(SkipCount("\r\r", -3), 0);
}

TEST(Delimiters, IsDelimeterLooksAtTheFirstCharacter)
{
    struct Case {
        UnicodeString text;
        bool expected;
    };
    // The table fixes the exact results: an em dash alone counts but not with text after it, while
    // a comma followed by text does. An empty string throws ERangeError.
    const Case cases[] = {
        {u"\u2014", true},  {u"\u2014x", false}, {"-", false},      {"»", true},       {",x", true},
        {"«", true},        {u"\u201C", true},   {u"\u201D", true}, {u"\u2026", true}, {u"\u201E", false},
        {u"\u2013", false}, {u"\u00A0", false},  {"_", false},      {"*", false},      {"a", false},
        {"\t", true},       {"\\", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isDelimeter(c.text), c.expected) << c.text.ToUtf8();
    EXPECT_THROW(isDelimeter(UnicodeString()), ERangeError);
}

TEST(Delimiters, TheTableHoldsTwentySevenCharactersAtOrBelowFF)
{
    int count = 0;
    // All 256 values from 0 to 0xFF are checked; 27 of them are in the table. The em dash and the
    // left double quote lie above 0xFF, so isDelimeter2 rejects them even though isDelimeter
    // accepts them alone.
    for (char16_t c = 0; c < 0x100; ++c)
        count += isDelimeter2(c);
    EXPECT_EQ(count, 27);
    EXPECT_FALSE(isDelimeter2(0));
    EXPECT_FALSE(isDelimeter2(u'\u2014'));
    EXPECT_FALSE(isDelimeter2(u'\u201C'));
}

TEST(LineBreaks, DeleteUnnecessaryLineBreaksJoinsParagraphs)
{
    // Lines are joined with one blank unless the line ends a sentence, as with "." or "?". A blank
    // or whitespace-only line becomes a paragraph break. Runs of blanks at a join shrink to one,
    // every line in the output ends in CR LF, and empty input stays empty.
    EXPECT_EQ(delete_unnecessary_line_breaks("This is\r\none sentence.\nNext\r\n\r  indented"),
              UnicodeString("This is one sentence.\r\nNext\r\n\r\n  indented\r\n"));
    EXPECT_EQ(delete_unnecessary_line_breaks("a:  \nb\n   \nc\td\n"), UnicodeString("a: b\r\n\r\nc\td\r\n"));
    EXPECT_EQ(delete_unnecessary_line_breaks("Вопрос?\nОтвет"), UnicodeString("Вопрос?\r\nОтвет\r\n"));
    EXPECT_EQ(delete_unnecessary_line_breaks(""), UnicodeString());
}

TEST(Case, FirstUpperCase)
{
    // The first character is made upper case and the rest lower case, Cyrillic and "ё" included. A
    // leading digit stays as it is while the letters after it are lowered.
    EXPECT_EQ(FirstUpperCase("пРИВЕТ"), UnicodeString("Привет"));
    EXPECT_EQ(FirstUpperCase("ёЖ"), UnicodeString("Ёж"));
    EXPECT_EQ(FirstUpperCase("1ABC"), UnicodeString("1abc"));
    EXPECT_EQ(FirstUpperCase(""), UnicodeString());
}

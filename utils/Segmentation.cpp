/*
 * Splits text into syllables, words or sentences, writes the pieces into a TStringList and returns
 * how many were found. Word splitting tests characters with the isDelimeter and isDelimeter2
 * helpers. Syllables come from addSyllables, which cuts each word between consecutive vowels
 * according to how many characters lie between them and whether a hard or soft sign sits among
 * them. The overloads with maxLength stop at the first U+0000 and drop pieces longer than
 * maxLength. They collect the kept pieces in one CR LF joined buffer and hand it to setPieces,
 * which replaces the list's contents at once.
 */
#include "utils/Segmentation.h"

#include <string>
#include <vector>

#include "utils/Fields.h"

namespace {

bool isWordDelimiter(char16_t c)
{
    return isDelimeter(UnicodeString(c));
}

bool isVowel(char16_t c)
{
    return std::u16string_view(u"аяоёеэуюиыАЯОЁЕЭУЮИЫ").find(c) != std::u16string_view::npos;
}

bool isSign(char16_t c)
{
    return c == u'Ь' || c == u'ь' || c == u'ъ' || c == u'Ъ';
}

bool isSentenceEnd(char16_t c)
{
    return c == u'.' || c == u'!' || c == u'?';
}

// The limits of the vowel-position table: a longer word goes in whole.
constexpr int maxVowels = 1000;
constexpr int maxWordLength = 32767;

// Adds the syllables of word, left to right.
void addSyllables(const std::u16string& word, TStringList* list)
{
    std::vector<int> vowels;  // 0-based positions
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (isVowel(word[i]))
            vowels.push_back(static_cast<int>(i));
    }
    // A word with fewer than two vowels has nothing to cut and is added whole.
    if (vowels.size() < 2 || vowels.size() > maxVowels || word.size() > maxWordLength) {
        list->Add(UnicodeString(word));
        return;
    }
    int start = 0;
    for (std::size_t v = 0; v + 1 < vowels.size(); ++v) {
        const int p = vowels[v];
        // k is the number of characters between this vowel and the next. For 0 or 1 of them the
        // cut goes right after the vowel; for more, the cut goes after some of them, and it moves
        // past a sign found at the last position checked. Example: кошка has vowels at 1 and 4, so
        // k is 2; word[3] is no sign, so end is 2, giving кош and then ка.
        const int k = vowels[v + 1] - p - 1;
        auto signAt = [&](int i) { return isSign(word[static_cast<std::size_t>(p + i)]); };  // C1 is at p + 1
        int end;  // the syllable's last character
        switch (k) {
        case 0:
        case 1:
            end = p;
            break;
        case 2:
            end = signAt(2) ? p + 2 : p + 1;
            break;
        case 3:
            end = signAt(3) ? p + 3 : p + 2;
            break;
        case 4:
            end = signAt(4) ? p + 4 : signAt(3) ? p + 3 : p + 2;
            break;
        case 5:
            end = signAt(5) ? p + 5 : signAt(4) ? p + 4 : p + 3;
            break;
        default:
            end = p + 3;
            break;
        }
        list->Add(
            UnicodeString(word.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start + 1))));
        start = end + 1;
    }
    // Everything after the last cut, including the last vowel and any trailing consonants, forms
    // the final syllable.
    list->Add(UnicodeString(word.substr(static_cast<std::size_t>(start))));
}

// The text up to its first U+0000.
std::u16string_view untilNul(const UnicodeString& text)
{
    const std::u16string_view all = text.u16();
    return all.substr(0, all.find(u'\0'));
}

// Pieces joined by CR LF, no break after the last, as the list's whole text.
void setPieces(TStringList* list, std::u16string written)
{
    if (written.size() >= 2 && written.ends_with(u"\r\n"))
        written.resize(written.size() - 2);
    list->Clear();
    list->SetText(UnicodeString(std::move(written)));
}

}  // namespace

int SplitToSlogs(const UnicodeString& text, TStringList* list)
{
    list->Clear();
    const UnicodeString closed = text + u' ';  // so that the last word is closed like the others
    std::u16string word;
    for (char16_t c : closed.u16()) {
        if (!isWordDelimiter(c)) {
            word += c;
        } else if (!word.empty()) {
            addSyllables(word, list);
            word.clear();
        }
    }
    // The count is the number of syllables added, read from the list, which was cleared above.
    return list->Count();
}

int SplitToWords(const UnicodeString& text, TStringList* list)
{
    list->Clear();
    std::u16string word;
    int count = 0;
    for (char16_t c : text.u16()) {
        if (!isWordDelimiter(c)) {
            word += c;
        } else if (!word.empty()) {
            list->Add(UnicodeString(word));
            word.clear();
            ++count;
        }
    }
    // The last word has no delimiter after it, so it is added here.
    if (!word.empty()) {
        list->Add(UnicodeString(word));
        ++count;
    }
    return count;
}

int SplitToWords(const UnicodeString& text, TStringList* list, int maxLength)
{
    std::u16string written, word;
    int count = 0;
    auto close = [&] {
        // Words longer than maxLength are dropped and not counted; a maxLength of 0 or less drops
        // every word.
        if (!word.empty() && static_cast<int>(word.size()) <= maxLength) {
            written += word + u"\r\n";
            ++count;
        }
        word.clear();
    };
    for (char16_t c : untilNul(text)) {
        if (isDelimeter2(c))
            close();
        else
            word += c;
    }
    close();
    setPieces(list, std::move(written));
    return count;
}

int SplitToSequences(const UnicodeString& text, TStringList* list)
{
    list->Clear();
    constexpr int none = -1;
    UnicodeString sentence;
    int previous = none, count = 0;
    for (char16_t c : text.u16()) {
        // Tabs become spaces and CR becomes LF. Outside a sentence end, LF then becomes a space,
        // so CR LF turns into two spaces that the doubled-space test collapses into one.
        if (c == u'\t')
            c = u' ';
        if (c == u'\r')
            c = u'\n';
        // A sentence-end mark closes the sentence only when something other than blanks precedes
        // it. Otherwise the mark is dropped, so in Wait?! the ! adds nothing.
        if (isSentenceEnd(c)) {
            if (!sentence.Trim().IsEmpty()) {
                list->Add((sentence + c).Trim());
                ++count;
                sentence = UnicodeString();
                // previous is reset, so a space right after the mark is taken into the new
                // sentence; Trim removes it when that sentence is added.
                previous = none;
                continue;
            }
        } else {
            if (c == u'\n')
                c = u' ';
            if (!(c == u' ' && previous == u' '))
                sentence += c;
        }
        previous = c;
    }
    // Text after the last mark forms a sentence of its own, without a closing mark.
    if (!sentence.Trim().IsEmpty()) {
        list->Add(sentence.Trim());
        ++count;
    }
    return count;
}

int SplitToSequences(const UnicodeString& text, TStringList* list, int maxLength)
{
    constexpr int none = -1;
    std::u16string written;
    std::size_t sentenceStart = 0;  // where the current sentence begins in written
    int length = 0, previous = none, count = 0;
    for (char16_t c : untilNul(text)) {
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
        if (isSentenceEnd(c)) {
            // A sentence that is too long or has no characters is discarded by cutting written
            // back to where it began, and it is not counted. Example with maxLength 5: ab.
            // toolong. keeps ab. and drops toolong, whose length reaches 7.
            if (length > maxLength || length == 0) {
                written.resize(sentenceStart);
                length = 0;
                previous = c;
            } else {
                written += c;
                written += u"\r\n";
                sentenceStart = written.size();
                ++count;
                length = 0;
                previous = none;
            }
        } else if (c == u' ' && (previous == u' ' || length == 0)) {
            previous = c;
        } else {
            written += c;
            ++length;
            previous = c;
        }
    }
    // A final sentence without a closing mark is kept and counted under the same length rule;
    // otherwise it is removed.
    if (length >= 1 && length <= maxLength)
        ++count;
    else
        written.resize(sentenceStart);
    setPieces(list, std::move(written));
    return count;
}

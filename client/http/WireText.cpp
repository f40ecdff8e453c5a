/*
 * Converts between UnicodeString and bytes on the wire. EncodeText writes a value one byte per
 * character, as UTF-8 or through an ICU converter, and DecodeReply reads a reply by the charset
 * named in its Content-Type. QuotedPrintable, Base64 and PercentEncode give the transfer and URL
 * encodings. A failing ICU conversion becomes an HttpError.
 */
#include "client/http/WireText.h"

#include <algorithm>
#include <array>
#include <memory>

#include <strings.h>

#include <unicode/ucnv.h>

#include "client/http/HttpError.h"

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// For example, prefix '=' and byte 0x2E give "=2E".
void appendHexByte(std::string& out, char prefix, unsigned char byte)
{
    out += prefix;
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

using Converter = std::unique_ptr<UConverter, decltype(&ucnv_close)>;

Converter openConverter(const std::string& charset)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(charset.c_str(), &status), &ucnv_close);
    // A warning status keeps the converter; only a failing status leaves the pointer empty, which
    // callers test.
    if (U_FAILURE(status))
        converter.reset();
    return converter;
}

std::string trimmedLower(std::string text)
{
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    // An all-blank or empty text becomes "".
    text = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The charset parameter of a Content-Type value, without quotes; "" when there is none.
std::string charsetOf(const std::string& contentType)
{
    std::size_t pos = contentType.find(';');
    while (pos != std::string::npos) {
        const std::size_t next = contentType.find(';', pos + 1);
        // The text between this ';' and the next, or to the end. For example, "text/html;
        // Charset=\"UTF-8\"" gives the name "charset" and the value "utf-8", lowercased and
        // unquoted.
        const std::string parameter = contentType.substr(pos + 1, next == std::string::npos ? next : next - pos - 1);
        const auto equals = parameter.find('=');
        if (equals != std::string::npos && trimmedLower(parameter.substr(0, equals)) == "charset") {
            std::string value = trimmedLower(parameter.substr(equals + 1));
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                value = value.substr(1, value.size() - 2);
            return value;
        }
        pos = next;
    }
    return "";
}

UnicodeString oneBytePerCharacter(std::string_view bytes, bool asciiOnly)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        // Each byte becomes the character of the same value; when asciiOnly is set, bytes 0x80 and
        // above become '?'.
        text += asciiOnly && byte >= 0x80 ? u'?' : static_cast<char16_t>(byte);
    }
    return UnicodeString(std::move(text));
}

// Encodes one line (no break inside) and appends its closing CR LF.
void encodeQuotedPrintableLine(std::string& out, const std::string& line)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool lastOfLine = i + 1 == line.size();
        const std::size_t before = out.size();
        // count is 0 at the start of a line and after a soft break, so no output line begins with
        // a dot.
        if (byte == '.' && count == 0)
            out += "=2E";
        else if ((byte >= 0x21 && byte <= 0x7E && byte != '=') || ((byte == ' ' || byte == '\t') && !lastOfLine))
            out += static_cast<char>(byte);
        else
            appendHexByte(out, '=', byte);
        count += out.size() - before;
        // The soft break comes only after 70 characters are reached, so a line can run to 72, for
        // example 69 plus "=3D", before its "=".
        if (count >= 70) {
            out += "=\r\n";
            count = 0;
        }
    }
    out += "\r\n";
}

}  // namespace

std::string ToSingleByte(const UnicodeString& text)
{
    std::string out;
    out.reserve(text.u16().size());
    for (char16_t c : text.u16())
        out += c <= 0xFF ? static_cast<char>(c) : '?';
    return out;
}

std::string EncodeText(const UnicodeString& text, const std::string& charset)
{
    if (charset.empty())
        return ToSingleByte(text);
    // Matched without regard to case, so "utf-8" takes this path too.
    if (strcasecmp(charset.c_str(), "UTF-8") == 0)
        return text.ToUtf8();
    Converter converter = openConverter(charset);
    if (!converter)
        throw HttpError("Unknown character set: " + charset);
    UErrorCode status = U_ZERO_ERROR;
    // Characters the charset cannot write become '?' instead of failing the conversion.
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    const std::u16string& units = text.u16();
    // Room for the most bytes any unit can turn into, plus one; the real length trims it
    // afterwards.
    std::string out(units.size() * static_cast<std::size_t>(ucnv_getMaxCharSize(converter.get())) + 1, '\0');
    status = U_ZERO_ERROR;
    const int32_t length =
        ucnv_fromUChars(converter.get(), out.data(), static_cast<int32_t>(out.size()),
                        reinterpret_cast<const UChar*>(units.data()), static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status))
        throw HttpError("Cannot encode text as " + charset);
    out.resize(static_cast<std::size_t>(length));
    return out;
}

UnicodeString DecodeReply(std::string_view bytes, const char* contentType)
{
    // With no Content-Type, each byte is read as the character of the same value.
    if (!contentType)
        return oneBytePerCharacter(bytes, false);
    const std::string type = contentType;
    const std::string charset = charsetOf(type);
    if (!charset.empty()) {
        // A charset that ICU does not know falls through to the media-type rule below rather than
        // throwing.
        if (Converter converter = openConverter(charset)) {
            // Measured first, then converted into a text of exactly that length: a long reply takes no more than its
            // text needs.
            const auto convert = [&](std::u16string* text) {
                UErrorCode status = U_ZERO_ERROR;
                const int32_t length =
                    ucnv_toUChars(converter.get(), text ? reinterpret_cast<UChar*>(text->data()) : nullptr,
                                  text ? static_cast<int32_t>(text->size()) : 0, bytes.data(),
                                  static_cast<int32_t>(bytes.size()), &status);
                // The measuring call passes no buffer, so ICU reports a buffer overflow together
                // with the length needed; only that case is let through.
                if (U_FAILURE(status) && !(status == U_BUFFER_OVERFLOW_ERROR && !text))
                    throw HttpError("Cannot decode the reply as " + charset);
                return static_cast<std::size_t>(length);
            };
            std::u16string text(convert(nullptr), u'\0');
            convert(&text);
            return UnicodeString(std::move(text));
        }
    }
    // Without a usable charset, text/xml types lose non-ASCII bytes to '?', and every other type
    // keeps each byte as its character.
    const std::string media = trimmedLower(type.substr(0, type.find(';')));
    const bool xmlText = media == "text/xml" || media == "text/xml-external-parsed-entity";
    return oneBytePerCharacter(bytes, xmlText);
}

std::string QuotedPrintable(const std::string& bytes)
{
    std::string out;
    std::string line;
    bool open = false;  // a line has begun that is not written yet
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // CR, LF or a CR LF pair each end one line; "a\r\nb\n" gives "a\r\nb\r\n", and "\n\n"
        // gives two empty lines.
        if (c == '\r' || c == '\n') {
            encodeQuotedPrintableLine(out, line);
            line.clear();
            open = false;
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
            open = true;
        }
    }
    // A final line without a break is still written, so any non-empty output ends in CR LF.
    if (open)
        encodeQuotedPrintableLine(out, line);
    return out;
}

std::string Base64(const std::string& bytes)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t lineLength = 0;
    auto put = [&](char c) {
        // The break is written before the 77th character, so lines hold 76 characters and the
        // output never ends in CR LF.
        if (lineLength == 76) {
            out += "\r\n";
            lineLength = 0;
        }
        out += c;
        ++lineLength;
    };
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // A last group of one or two bytes is padded with zero bytes, and '=' stands in for each
        // missing character: "M" (0x4D) gives "TQ==".
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::array<unsigned char, 3> b{};
        for (std::size_t k = 0; k < n; ++k)
            b[k] = static_cast<unsigned char>(bytes[i + k]);
        const unsigned v = (b[0] << 16) | (b[1] << 8) | b[2];
        put(kAlphabet[(v >> 18) & 0x3F]);
        put(kAlphabet[(v >> 12) & 0x3F]);
        put(n > 1 ? kAlphabet[(v >> 6) & 0x3F] : '=');
        put(n > 2 ? kAlphabet[v & 0x3F] : '=');
    }
    return out;
}

std::string PercentEncode(const UnicodeString& text)
{
    std::string out;
    for (char c : text.ToUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits and "-._~" pass as they are; every other UTF-8 byte becomes %XX, so a
        // space gives "%20".
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved)
            out += c;
        else
            appendHexByte(out, '%', byte);
    }
    return out;
}

/*
 * Checks the multipart/form-data bodies that MultipartBody builds against bytes laid out by hand:
 * quoted-printable, binary and base64 text parts, file parts, the shape of the boundary, and which
 * transfer encodings are accepted. textPart builds each expected part as delimiter,
 * Content-Disposition line, given headers, blank line, then data, and every expected body ends
 * with the closing delimiter. ScopedTimeZone pins local time while the time-stamped boundary is
 * checked. MultipartFileTest gives each file test its own temporary folder, which it creates and
 * removes.
 */
#include "client/http/Multipart.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "client/http/HttpError.h"

namespace {

// The layout of one text part, built by hand from the wire rules.
std::string textPart(const std::string& boundary, const std::string& name, const std::string& headers,
                     const std::string& dataAndClose)
{
    // headers must already end in CRLF; the added CRLF is the blank line before the data, and
    // dataAndClose carries the CRLF that precedes the next delimiter.
    return "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n" + headers + "\r\n" +
           dataAndClose;
}

// The headers a text field gets when no charset, type or encoding is given.
const std::string kPlain = "Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n";

TEST(MultipartBodyTest, ListBodyByteForByte)
{
    MultipartBody body;
    body.AddFormField("user", UnicodeString("user@mail.ru"));
    body.AddFormField("password", UnicodeString(""));
    const std::string& b = body.Boundary();
    // An empty value still gets its own part, with nothing between the blank line and the CRLF
    // before the next delimiter.
    EXPECT_EQ(body.Bytes(), textPart(b, "user", kPlain, "user@mail.ru\r\n") + textPart(b, "password", kPlain, "\r\n") +
                                "--" + b + "--\r\n");
    EXPECT_EQ(body.ContentType(), "multipart/form-data; boundary=" + b);
}

// MMDDYYHHMMSS of `t` in local time.
std::string localStamp(std::time_t t)
{
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    // tm_mon counts from 0 and tm_year from 1900, hence the +1 and the modulo: tm_mon 2 prints 03,
    // and tm_year 124 prints 24.
    std::snprintf(stamp, sizeof stamp, "%02d%02d%02d%02d%02d%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100,
                  local.tm_hour, local.tm_min, local.tm_sec);
    return stamp;
}

// Local time is `zone` for one scope.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // Any previous TZ is kept so the destructor can restore it, or remove TZ if there was
        // none. tzset makes the C library read TZ again each time.
        if (const char* current = std::getenv("TZ"))
            saved_ = current;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST(MultipartBodyTest, BoundaryIsEightHyphensAndTheLocalTime)
{
    // Eleven hours off UTC, no daylight time: a boundary written in UTC cannot pass for local time.
    const ScopedTimeZone zone("XYZ-11");
    // The stamps of the times read before and after construction bracket the boundary's own stamp,
    // so a clock tick during construction does not fail the test.
    const std::time_t before = std::time(nullptr);
    MultipartBody body;
    const std::time_t after = std::time(nullptr);
    const std::string& b = body.Boundary();
    // 23 characters: eight hyphens, the twelve-digit stamp, then three more characters that must
    // also be digits.
    ASSERT_EQ(b.size(), 23u);
    EXPECT_EQ(b.substr(0, 8), "--------");
    EXPECT_EQ(b.find_first_not_of("0123456789", 8), std::string::npos);
    const std::string first = localStamp(before), last = localStamp(after);
    EXPECT_TRUE(b.substr(8, 12) == first || b.substr(8, 12) == last)
        << b << " made between " << first << " and " << last;
}

TEST(MultipartBodyTest, PlainTextValuesAreQuotedPrintableSingleBytes)
{
    MultipartBody body;
    // Worked values: = becomes =3D, each of the six Cyrillic letters becomes ?, and a leading dot
    // becomes =2E. 75 x's become 70 x's, a soft break "=" with CRLF, and the remaining five.
    body.AddFormField("password", UnicodeString(u"a=b"));
    body.AddFormField("password", UnicodeString(u"пароль1"));
    body.AddFormField("password", UnicodeString(".dot"));
    body.AddFormField("password", UnicodeString(std::string(75, 'x')));
    const std::string& b = body.Boundary();
    EXPECT_EQ(body.Bytes(),
              textPart(b, "password", kPlain, "a=3Db\r\n") + textPart(b, "password", kPlain, "??????1\r\n") +
                  textPart(b, "password", kPlain, "=2Edot\r\n") +
                  textPart(b, "password", kPlain, std::string(70, 'x') + "=\r\nxxxxx\r\n") + "--" + b + "--\r\n");
}

TEST(MultipartBodyTest, Utf8AndRawSingleByteParts)
{
    MultipartBody body;
    // With UTF-8 and binary, the value goes out as its UTF-8 bytes, with =, the dot and the
    // embedded CRLF left untouched.
    body.AddFormField("title", UnicodeString(u"Ёлка = .\r\n"), "UTF-8").SetContentTransfer("binary");
    body.AddFormField("title", UnicodeString(""), "UTF-8").SetContentTransfer("binary");
    // Without a charset the value is written as single bytes: é fits as E9, while Ж does not and
    // becomes ?.
    body.AddFormField("creation_year", UnicodeString(u"1984\u00e9\u0416")).SetContentTransfer("binary");
    const std::string& b = body.Boundary();
    const std::string utf8Headers =
        "Content-Type: text/plain; charset=\"UTF-8\"\r\nContent-Transfer-Encoding: binary\r\n";
    EXPECT_EQ(body.Bytes(),
              textPart(b, "title", utf8Headers, "\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0 = .\r\n\r\n") +
                  textPart(b, "title", utf8Headers, "\r\n") +
                  textPart(b, "creation_year", "Content-Type: text/plain\r\nContent-Transfer-Encoding: binary\r\n",
                           "1984\xE9?\r\n") +
                  "--" + b + "--\r\n");
}

TEST(MultipartBodyTest, GivenContentTypeAndFileNameOfATextPart)
{
    MultipartBody body;
    // A given file name adds the filename parameter; base64 of the single byte x is eA==.
    body.AddFormField("note", UnicodeString("x"), "", "text/csv", "n.csv").SetContentTransfer("base64");
    const std::string& b = body.Boundary();
    EXPECT_EQ(body.Bytes(), "--" + b + "\r\nContent-Disposition: form-data; name=\"note\"; filename=\"n.csv\"\r\n" +
                                "Content-Type: text/csv\r\nContent-Transfer-Encoding: base64\r\n\r\neA==\r\n--" + b +
                                "--\r\n");
}

// Names are matched exactly and case-sensitively. A refused name throws HttpError and leaves the
// last accepted value, base64, in place.
TEST(MultipartBodyTest, OnlyTheKnownTransferEncodings)
{
    MultipartBody body;
    FormDataField& field = body.AddFormField("a", UnicodeString("b"));
    for (const char* accepted : {"7bit", "8bit", "binary", "quoted-printable", "base64"}) {
        EXPECT_NO_THROW(field.SetContentTransfer(accepted));
        EXPECT_EQ(field.ContentTransfer(), accepted);
    }
    for (const char* refused : {"", "gzip", "BINARY", "8-bit"})
        EXPECT_THROW(field.SetContentTransfer(refused), HttpError);
    EXPECT_EQ(field.ContentTransfer(), "base64");
}

class MultipartFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the fixture's address vary the folder name per run and per fixture
        // object.
        folder_ = std::filesystem::temp_directory_path() /
                  ("tarvello-multipart-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string write(const std::string& name, const std::string& bytes)
    {
        const auto path = (folder_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(MultipartFileTest, FilePartCarriesTheBytesAsStoredAndTheBareFileName)
{
    // Ten bytes, including a NUL, CRLF, "--", 0xFF, = and a dot, all of which must arrive
    // unencoded. The explicit length keeps the leading NUL from ending the string.
    const std::string bytes("\x00\x01\r\n--\xFF=.", 10);
    const std::string path = write("data.rgb", bytes);
    MultipartBody body;
    // A file part gets binary transfer encoding, and only the last path component goes in its
    // filename parameter.
    body.AddFile("rgb", UnicodeString(path), "application/octet-stream");
    const std::string& b = body.Boundary();
    EXPECT_EQ(body.Bytes(), "--" + b + "\r\nContent-Disposition: form-data; name=\"rgb\"; filename=\"data.rgb\"\r\n" +
                                "Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: binary\r\n\r\n" +
                                bytes + "\r\n--" + b + "--\r\n");
}

TEST_F(MultipartFileTest, FileIsOpenedWhenAddedAndReadWhenSent)
{
    const std::string path = write("ss_1.00_24.jpg", "first");
    MultipartBody body;
    body.AddFile("screenshot0", UnicodeString(path), "application/octet-stream");
    // The file is rewritten after AddFile, so Bytes must show the new contents: the file is read
    // when the body is produced.
    write("ss_1.00_24.jpg", "second");
    EXPECT_NE(body.Bytes().find("\r\n\r\nsecond\r\n"), std::string::npos);
    std::filesystem::remove(path);  // the part keeps its file open
    // This relies on an open file staying readable after its name is removed, as it does on POSIX
    // systems.
    EXPECT_NE(body.Bytes().find("\r\n\r\nsecond\r\n"), std::string::npos);
}

TEST_F(MultipartFileTest, MissingFileThrowsWhenAdded)
{
    MultipartBody body;
    EXPECT_THROW(body.AddFile("rgb", UnicodeString((folder_ / "none.rgb").string()), "application/octet-stream"),
                 HttpError);
    // A failed AddFile leaves no part behind, so the body is only the closing delimiter.
    EXPECT_EQ(body.Bytes(), "--" + body.Boundary() + "--\r\n");
}

}  // namespace

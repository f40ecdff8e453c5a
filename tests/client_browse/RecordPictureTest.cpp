// The record picture: what get_image.php sends is decoded only as a JPEG picture whose scans and working memory
// stay within the client's bounds, and in the colours it holds; anything else gives the picture message.

#include "client/RecordPicture.h"

#include <cstdlib>
#include <optional>

#include <QColor>
#include <QImage>
#include <QLabel>

#include "client/ClientState.h"
#include "client/Unit8.h"
#include "client/ValueListEditor.h"
#include "tests/client_browse/BrowseFixture.h"
#include "tests/server/TestJpeg.h"

namespace {

using ts::JpegColours;

// A picture of one colour: grey, RGB or CMYK values as the picture's kind takes them.
std::string writeJpeg(const ts::JpegSpec& spec, std::vector<int> colour = {200, 100, 50, 255})
{
    const int components = spec.colours == JpegColours::Grey ? 1 : spec.colours == JpegColours::YCbCr ? 3 : 4;
    return ts::WriteJpeg(spec, [&](int, unsigned char* samples) {
        for (int i = 0; i < spec.width * components; ++i)
            samples[i] = static_cast<unsigned char>(colour[i % components]);
    });
}

// The scans in a JPEG stream, counted by their markers the plain way (the pictures here hold no stray bytes).
int scansOf(const std::string& jpeg)
{
    int scans = 0;
    for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2))
        ++scans;
    return scans;
}

// The same picture data under a frame header that announces width x height: the decoder would make a picture of
// that size from it, grey where the data ends.
std::string announcing(std::string jpeg, int width, int height)
{
    std::size_t frame = jpeg.find("\xFF\xC0");
    if (frame == std::string::npos)
        frame = jpeg.find("\xFF\xC2");
    const auto put16 = [&jpeg](std::size_t at, int value) {
        jpeg[at] = static_cast<char>(value >> 8);
        jpeg[at + 1] = static_cast<char>(value & 0xFF);
    };
    put16(frame + 5, height);
    put16(frame + 7, width);
    return jpeg;
}

// A GIF of one pixel, which Qt's own reader shows.
const std::string OnePixelGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                              ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                              35);

bool near(QRgb pixel, QRgb expected)
{
    return std::abs(qRed(pixel) - qRed(expected)) <= 3 && std::abs(qGreen(pixel) - qGreen(expected)) <= 3 &&
           std::abs(qBlue(pixel) - qBlue(expected)) <= 3;
}

}  // namespace

// Each kind of reply, decoded or refused. The working memory of a picture counts the reply's bytes, the picture at
// four bytes a pixel and, where the picture comes in several scans, the decoder's coefficients of the whole
// picture (two bytes a pixel for each component at its own resolution).
TEST(RecordPictureDecode, EachKindIsDecodedOrRefused)
{
    const std::string tallest = announcing(writeJpeg({}), 1920, 65500);
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<QSize> decoded;     // nullopt: refused
        std::optional<QRgb> colour = {};  // the colour every pixel shows, where it is checked
    };
    const Case cases[] = {
        {"one scan, colour", writeJpeg({}), QSize(64, 48), qRgb(200, 100, 50)},
        {"one scan, grey", writeJpeg({.colours = JpegColours::Grey}), QSize(64, 48), qRgb(200, 200, 200)},
        {"one scan, CMYK, shown as Qt's reader showed it",
         writeJpeg({.colours = JpegColours::Cmyk}, {200, 100, 50, 128}), QSize(64, 48), qRgb(100, 50, 25)},
        {"progressive colour, 4:2:0", writeJpeg({.width = 50, .height = 30, .subsampled = true, .scans = 0}),
         QSize(50, 30), qRgb(200, 100, 50)},
        {"progressive grey of 100 scans", writeJpeg({.colours = JpegColours::Grey, .scans = 100}), QSize(64, 48),
         qRgb(200, 200, 200)},
        {"progressive grey of 101 scans", writeJpeg({.colours = JpegColours::Grey, .scans = 101}), {}},
        {"progressive colour, 4:2:0, 40 megapixels",
         announcing(writeJpeg({.subsampled = true, .scans = 0}), 8000, 5000), QSize(8000, 5000)},
        {"progressive colour, 4:2:0, 128 megapixels",
         announcing(writeJpeg({.subsampled = true, .scans = 0}), 16000, 8000),
         {}},
        {"progressive colour, 4:4:4, 128 megapixels", announcing(writeJpeg({.scans = 0}), 16000, 8000), {}},
        {"the tallest table view picture, followed by 400 MB", tallest + std::string(400'000'000, '\0'), {}},
        {"a GIF", OnePixelGif, {}},
        {"a PNG", pictureBytes(8, 8, "PNG"), {}},
        {"empty", "", {}},
    };
    ASSERT_EQ(scansOf(cases[4].bytes), 100);
    ASSERT_EQ(scansOf(cases[5].bytes), 101);
    ASSERT_FALSE(QImage::fromData(QByteArray::fromStdString(OnePixelGif)).isNull());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = DecodeRecordPicture(c.bytes);
        if (!c.decoded) {
            EXPECT_TRUE(picture.isNull());
            continue;
        }
        ASSERT_EQ(picture.size(), *c.decoded);
        if (c.colour) {
            for (const QPoint at : {QPoint(0, 0), QPoint(picture.width() / 2, picture.height() / 2),
                                    QPoint(picture.width() - 1, picture.height() - 1)})
                EXPECT_TRUE(near(picture.pixel(at), *c.colour)) << std::hex << picture.pixel(at);
        }
    }
}

class RecordPicture : public BrowseTest {
protected:
    // Opens a record whose get_image.php reply is `reply` and waits for its picture.
    void openWithPicture(const ts::HttpReply& reply)
    {
        dialogs.messages.clear();
        server().script("get_image.php", reply);
        VIEW_ID = addFilm("Картинка");
        Form8->show();
        waitForPicture();
    }
};

// What the form refuses ends in the picture message with the fields on show, as an unreachable server does.
TEST_F(RecordPicture, OtherFormatsAndEndlessScansGiveThePictureMessage)
{
    for (const std::string& bytes : {OnePixelGif, writeJpeg({.colours = JpegColours::Grey, .scans = 101})}) {
        SCOPED_TRACE(bytes.substr(0, 6));
        expectPictureRefused(ts::HttpReply::Text(bytes));
    }
}

// A picture sent in chunks, without a length, arrives whole and shows as one sent with its length.
TEST_F(RecordPicture, APictureWithoutALengthShowsWhole)
{
    const std::string bytes = writeJpeg({.width = 300, .height = 200, .scans = 0});
    for (bool chunked : {false, true}) {
        SCOPED_TRACE(chunked);
        ts::HttpReply reply = ts::HttpReply::Text(bytes);
        reply.contentType = "image/jpeg";
        reply.chunked = chunked;
        Form8->N1->setChecked(true);
        openWithPicture(reply);
        EXPECT_TRUE(dialogs.messages.empty());
        ASSERT_EQ(Form8->Picture().size(), QSize(300, 200));
        EXPECT_TRUE(near(Form8->Picture().pixel(299, 199), qRgb(200, 100, 50)));
        EXPECT_EQ(Form8->Image1->pixmap().size(), QSize(300, 200));
        Form8->hide();
    }
}

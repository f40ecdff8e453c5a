// The record picture: what get_image.php sends is decoded only as a JPEG picture whose scans and working memory
// stay within the client's bounds, and in the colours it holds; anything else gives the picture message.

#include <QColor>
#include <QImage>
#include <QLabel>

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <optional>

#include "BrowseFixture.h"
#include "ClientState.h"
#include "RecordPicture.h"
#include "Unit8.h"
#include "ValueListEditor.h"

namespace {

enum class Colours { Grey, YCbCr, Cmyk };

struct JpegSpec {
    int width = 64;
    int height = 48;
    Colours colours = Colours::YCbCr;
    bool subsampled = false;  // colour at half resolution both ways (4:2:0); else every component whole
    int scans = 1;            // 1: one sequential scan; 0: the library's own progression; 64 to 127: grey, progressive
    int fill[4] = {200, 100, 50, 255};  // the one colour of the picture: grey, RGB or CMYK values
};

// A progressive scan script for one grey component with `count` scans: the DC scan, then each AC coefficient in
// a scan of its own, the first (count - 64) of them sent in two halves (successive approximation).
std::vector<jpeg_scan_info> greyScans(int count)
{
    std::vector<jpeg_scan_info> scans{{1, {0}, 0, 0, 0, 0}};
    int halved = count - 64;
    for (int k = 1; k <= 63; ++k) {
        if (halved-- > 0) {
            scans.push_back({1, {0}, k, k, 0, 1});
            scans.push_back({1, {0}, k, k, 1, 0});
        } else {
            scans.push_back({1, {0}, k, k, 0, 0});
        }
    }
    return scans;
}

// A JPEG picture written by the JPEG library itself, which can make every kind a server may send.
std::string writeJpeg(const JpegSpec& spec)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = spec.width;
    info.image_height = spec.height;
    info.input_components = spec.colours == Colours::Grey ? 1 : spec.colours == Colours::YCbCr ? 3 : 4;
    info.in_color_space = spec.colours == Colours::Grey ? JCS_GRAYSCALE : spec.colours == Colours::YCbCr ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = spec.subsampled && c == 0 ? 2 : 1;
    const std::vector<jpeg_scan_info> script = spec.scans >= 64 ? greyScans(spec.scans) : std::vector<jpeg_scan_info>{};
    if (spec.scans == 0)
        jpeg_simple_progression(&info);
    if (!script.empty()) {
        info.scan_info = script.data();
        info.num_scans = static_cast<int>(script.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(spec.width) * info.input_components);
    for (std::size_t i = 0; i < row.size(); ++i)
        row[i] = static_cast<JSAMPLE>(spec.fill[i % info.input_components]);
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<const char*>(out), size);
    std::free(out);
    return bytes;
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
        std::optional<QSize> decoded;   // nullopt: refused
        std::optional<QRgb> colour = {};  // the colour every pixel shows, where it is checked
    };
    const Case cases[] = {
        {"one scan, colour", writeJpeg({}), QSize(64, 48), qRgb(200, 100, 50)},
        {"one scan, grey", writeJpeg({.colours = Colours::Grey}), QSize(64, 48), qRgb(200, 200, 200)},
        {"one scan, CMYK, shown as Qt's reader showed it", writeJpeg({.colours = Colours::Cmyk, .fill = {200, 100, 50, 128}}),
         QSize(64, 48), qRgb(100, 50, 25)},
        {"progressive colour, 4:2:0", writeJpeg({.width = 50, .height = 30, .subsampled = true, .scans = 0}),
         QSize(50, 30), qRgb(200, 100, 50)},
        {"progressive grey of 100 scans", writeJpeg({.colours = Colours::Grey, .scans = 100}), QSize(64, 48),
         qRgb(200, 200, 200)},
        {"progressive grey of 101 scans", writeJpeg({.colours = Colours::Grey, .scans = 101}), {}},
        {"progressive colour, 4:2:0, 40 megapixels",
         announcing(writeJpeg({.subsampled = true, .scans = 0}), 8000, 5000), QSize(8000, 5000)},
        {"progressive colour, 4:2:0, 128 megapixels",
         announcing(writeJpeg({.subsampled = true, .scans = 0}), 16000, 8000), {}},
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
    for (const std::string& bytes : {OnePixelGif, writeJpeg({.colours = Colours::Grey, .scans = 101})}) {
        SCOPED_TRACE(bytes.substr(0, 6));
        openWithPicture(ts::HttpReply::Text(bytes));
        EXPECT_EQ(dialogs.messages,
                  std::vector<std::string>{"Изображение не загружено\n Попробуйте повторить запрос чуть позже!"});
        EXPECT_TRUE(Form8->Picture().isNull());
        EXPECT_TRUE(Form8->Image1->pixmap().isNull());
        EXPECT_EQ(Form8->ValueListEditor1->Value(1).ToUtf8(), "Картинка");
        Form8->hide();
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

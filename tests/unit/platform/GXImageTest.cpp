// Pictures: the JPEG codec and GX::Image read from files of every kind a
// list view may meet in the host's temporary folder.
#include "platform/gx/GXImage.hpp"
#include "platform/gx/JpegCodec.hpp"
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace {

class PictureFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/armbrix-gx-XXXXXX";
        folder = mkdtemp(pattern);
    }
    void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }

    std::string Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const
    {
        const std::string path = folder + "/" + name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::string folder;
};

// A picture with a red left half and a blue right half.
GX::Jpeg::Pixels TwoColours(std::uint32_t width, std::uint32_t height)
{
    GX::Jpeg::Pixels p;
    p.width = width;
    p.height = height;
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            p.rgb.insert(p.rgb.end(), {std::uint8_t(left ? 255 : 0), 0, std::uint8_t(left ? 0 : 255)});
        }
    return p;
}

std::vector<std::uint8_t> EncodeOrFail(const GX::Jpeg::Pixels& pixels, bool grey = false)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(GX::Jpeg::Encode(pixels, grey, 90, bytes, &error)) << error;
    return bytes;
}

// A picture of many colours, whose pixel data fills most of its stream.
GX::Jpeg::Pixels ManyColours(std::uint32_t width, std::uint32_t height)
{
    GX::Jpeg::Pixels p;
    p.width = width;
    p.height = height;
    for (std::uint32_t i = 0; i < width * height; ++i)
        p.rgb.insert(p.rgb.end(), {std::uint8_t(i % 255), std::uint8_t(i * 7 % 255), std::uint8_t(i * 13 % 251)});
    return p;
}

// The first `keep` bytes of a JPEG stream closed with the end marker FF D9.
std::vector<std::uint8_t> CutAndClosed(const std::vector<std::uint8_t>& jpeg, std::size_t keep)
{
    std::vector<std::uint8_t> bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(keep));
    bytes.insert(bytes.end(), {0xFF, 0xD9});
    return bytes;
}

// `pixels` as a progressive JPEG stream (libjpeg's default scan script),
// which the codec itself never writes; on an error the process ends, as a
// test may.
std::vector<std::uint8_t> EncodeProgressive(const GX::Jpeg::Pixels& pixels)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = pixels.width;
    info.image_height = pixels.height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<std::uint8_t*>(pixels.rgb.data()) + std::size_t(info.next_scanline) * pixels.width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<std::uint8_t> bytes(memory, memory + size);
    jpeg_destroy_compress(&info);
    std::free(memory);
    return bytes;
}

// Where each scan of a stream begins (its start-of-scan marker FF DA).
std::vector<std::size_t> ScanStarts(const std::vector<std::uint8_t>& jpeg)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA)
            starts.push_back(i);
    return starts;
}

// A whole stream with bytes that belong to nothing before its end marker.
std::vector<std::uint8_t> StrayBytesBeforeEnd(const std::vector<std::uint8_t>& jpeg)
{
    std::vector<std::uint8_t> bytes(jpeg.begin(), jpeg.end() - 2);
    bytes.insert(bytes.end(), {0x12, 0x34, 0x56, 0xFF, 0xD9});
    return bytes;
}

TEST_F(PictureFolder, ReadsAJpegFileWithItsSizeAndColours)
{
    const std::string path = Write("a.jpg", EncodeOrFail(TwoColours(40, 24)));
    const GX::Image image{IO::Location(path)};
    ASSERT_FALSE(image.IsEmpty()) << image.GetError();
    EXPECT_EQ(image.GetWidth(), 40u);
    EXPECT_EQ(image.GetHeight(), 24u);

    const DG::Image shown = image.ToDGPicture();
    ASSERT_FALSE(shown.IsEmpty());
    EXPECT_EQ(shown.GetWidth(), 40u);
    EXPECT_EQ(shown.GetHeight(), 24u);
    EXPECT_EQ(shown.GetSource(), path);
    const std::vector<std::uint8_t>& rgb = *shown.GetPixels();
    ASSERT_EQ(rgb.size(), 40u * 24u * 3u);
    // Lossy, but far from the other colour: a pixel well inside each half.
    const std::size_t left = (12 * 40 + 5) * 3, right = (12 * 40 + 34) * 3;
    EXPECT_GT(rgb[left], 200);
    EXPECT_LT(rgb[left + 2], 60);
    EXPECT_LT(rgb[right], 60);
    EXPECT_GT(rgb[right + 2], 200);
}

TEST_F(PictureFolder, AGreyJpegIsReadAsColour)
{
    GX::Jpeg::Pixels grey;
    grey.width = 8;
    grey.height = 8;
    grey.rgb.assign(64, 128);
    const GX::Image image{IO::Location(Write("grey.jpg", EncodeOrFail(grey, true)))};
    ASSERT_FALSE(image.IsEmpty()) << image.GetError();
    EXPECT_EQ(image.ToDGPicture().GetPixels()->size(), 8u * 8u * 3u);
}

// Whatever lies at the path, a file that is no whole JPEG picture gives an
// empty image and an empty DG::Image, and the process goes on (libjpeg's
// own error handler would end it).
TEST_F(PictureFolder, AFileThatIsNoWholePictureGivesAnEmptyImage)
{
    const std::vector<std::uint8_t> good = EncodeOrFail(TwoColours(64, 64));
    ASSERT_GT(good.size(), 400u);
    const std::vector<std::uint8_t> varied = EncodeOrFail(ManyColours(64, 64));
    ASSERT_GT(varied.size(), 4000u) << "the cuts would fall into the header";
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
        {"start marker only", {0xFF, 0xD8, 0xFF}},
        {"cut in the header", std::vector<std::uint8_t>(good.begin(), good.begin() + 100)},
        {"cut in the data", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
        {"end marker missing", std::vector<std::uint8_t>(good.begin(), good.end() - 2)},
        // Closed with an end marker, it still lacks half its data: the
        // library would fill the rest with grey.
        {"cut in the data, end marker appended", CutAndClosed(varied, varied.size() / 2)},
        {"cut just before its end, end marker appended", CutAndClosed(varied, varied.size() - 12)},
        {"stray bytes before the end marker", StrayBytesBeforeEnd(good)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GX::Image image{IO::Location(Write("bad.jpg", c.bytes))};
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_FALSE(image.GetError().empty());
        EXPECT_TRUE(image.ToDGPicture().IsEmpty());
    }
    for (const std::string& path : {folder + "/missing.jpg", folder, std::string()}) {
        SCOPED_TRACE(path);
        const GX::Image image{IO::Location(path)};
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_TRUE(image.ToDGPicture().IsEmpty());
    }
}

// A progressive picture cut between two scans and closed with the end
// marker draws, without a word from the library, from the scans it has: a
// blurred or grey picture. Cut before any scan but the first (before the
// first there is no picture at all), it is refused; whole, it is read.
TEST_F(PictureFolder, AProgressivePictureCutBetweenScansIsRefused)
{
    const std::vector<std::uint8_t> whole = EncodeProgressive(ManyColours(64, 64));
    const std::vector<std::size_t> scans = ScanStarts(whole);
    ASSERT_GT(scans.size(), 2u);
    const GX::Image read{IO::Location(Write("whole.jpg", whole))};
    EXPECT_FALSE(read.IsEmpty()) << read.GetError();
    for (std::size_t k = 0; k < scans.size(); ++k) {
        SCOPED_TRACE(k);
        const GX::Image image{IO::Location(Write("cut.jpg", CutAndClosed(whole, scans[k])))};
        EXPECT_TRUE(image.IsEmpty());
        EXPECT_FALSE(image.GetError().empty());
    }
}

TEST(JpegCodec, RefusesPixelsThatDoNotMatchTheirSize)
{
    GX::Jpeg::Pixels p = TwoColours(4, 4);
    std::vector<std::uint8_t> out;
    p.rgb.pop_back();
    EXPECT_FALSE(GX::Jpeg::Encode(p, false, 90, out));
    p = TwoColours(4, 4);
    EXPECT_FALSE(GX::Jpeg::Encode(p, true, 90, out));
    EXPECT_FALSE(GX::Jpeg::Encode(GX::Jpeg::Pixels{}, false, 90, out));
    EXPECT_TRUE(out.empty());
}

}  // namespace

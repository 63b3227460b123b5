// The icon pipeline: decoding, RGBA, the 48×48 Lanczos resample and the flat placeholder.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

#include "icons/image_pipeline.h"
#include "support/qt_print.h"
#include "support/store_pages.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The reference test runs this interpreter by its absolute path and skips itself when the
// interpreter cannot import PIL.
const QString PYTHON = u"/usr/bin/python3"_s;

// Every pixel gets the same straight RGBA value in Format_RGBA8888, the format the pipeline is
// checked to return, so results compare directly with QImage equality.
QImage solid(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGBA8888);
    image.fill(QColor::fromRgba(color));
    return image;
}

// Left half `left`, right half `right` (or top and bottom when `vertical`).
QImage split(int w, int h, QRgb left, QRgb right, bool vertical = false) {
    // Integer halving puts the extra column or row of an odd size on the second side: a width of
    // 301 gives 150 left columns and 151 right ones.
    QImage image(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool first = vertical ? y < h / 2 : x < w / 2;
            image.setPixelColor(x, y, QColor::fromRgba(first ? left : right));
        }
    }
    return image;
}

// Gradients under seeded noise, like a photo; with `alpha` the opacity runs from fully
// transparent (with colors left in the pixels) to opaque.
QImage photo(int w, int h, bool alpha, unsigned seed) {
    // A fixed seed gives the same noise on each run, so a failing case can be repeated.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-40, 40);
    QImage image(w, h, QImage::Format_RGBA8888);
    for (int y = 0; y < h; ++y) {
        uchar* p = image.scanLine(y);
        for (int x = 0; x < w; ++x, p += 4) {
            // Red runs from 0 to 255 across x and green from 0 to 255 down y, and std::max keeps a
            // 1-pixel side from dividing by zero. With alpha, the base opacity is 255*(x+y)/(w+h):
            // 0 at the top left and just under 255 at the far corner (253 for 200x150), with noise
            // pushing some pixels to the 0 or 255 clamp.
            const int base[4] = {255 * x / std::max(1, w - 1), 255 * y / std::max(1, h - 1),
                                 (x * 7 + y * 3) % 256, alpha ? 255 * (x + y) / (w + h) : 255};
            for (int c = 0; c < 4; ++c) {
                // Without alpha, no random number is drawn for opacity, so it stays exactly 255.
                const int n = c == 3 && !alpha ? 0 : noise(random);
                p[c] = static_cast<uchar>(std::clamp(base[c] + n, 0, 255));
            }
        }
    }
    return image;
}

// An icns file whose one entry is `png`: a format that tells a picture's size only by decoding it.
QByteArray icns_holding(const QByteArray& png) {
    // Each length is a 32-bit big-endian count that includes its own 8-byte tag and length header.
    // A 100-byte PNG gives an entry length of 108 and a file length of 116.
    const auto length = [](qsizetype n) {
        QByteArray bytes(4, '\0');
        qToBigEndian(static_cast<quint32>(n), bytes.data());
        return bytes;
    };
    const QByteArray entry = "ic10" + length(8 + png.size()) + png;
    return "icns" + length(8 + entry.size()) + entry;
}

// Only a's size drives the loops, so b must be at least as large and both must hold 4 bytes per
// pixel. The result is the largest absolute byte difference, alpha included.
int largest_channel_difference(const QImage& a, const QImage& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int i = 0; i < a.width() * 4; ++i) worst = std::max(worst, std::abs(p[i] - q[i]));
    }
    return worst;
}

// The sizes go up and down from 48, in one axis or both. A flat opaque picture must come out as
// exactly the same color at every pixel.
TEST(ImagePipeline, AnySizeBecomes48x48RgbaAndKeepsAnOpaqueColorExactly) {
    const QRgb color = qRgba(12, 200, 99, 255);
    const QSize sizes[] = {{1, 1},    {3, 5},    {47, 49},  {48, 48},
                           {48, 300}, {300, 40}, {40, 300}, {1200, 900}};
    for (const QSize size : sizes) {
        SCOPED_TRACE(u"%1x%2"_s.arg(size.width()).arg(size.height()));
        const QImage icon = to_icon(solid(size.width(), size.height(), color));
        ASSERT_EQ(icon.size(), QSize(ICON_SIZE, ICON_SIZE));
        ASSERT_EQ(icon.format(), QImage::Format_RGBA8888);
        // Weights that do not sum to one, or sums that are not rounded, show as a changed color.
        for (int y = 0; y < ICON_SIZE; ++y) {
            for (int x = 0; x < ICON_SIZE; ++x) ASSERT_EQ(icon.pixel(x, y), color) << x << "," << y;
        }
    }
}

// Each sample point lies a few pixels in from an edge on the icon's middle row or column, and must
// keep the exact color of its half.
TEST(ImagePipeline, StretchesTheWholePictureWithoutCropping) {
    const QRgb red = qRgba(255, 0, 0, 255), blue = qRgba(0, 0, 255, 255);
    const struct {
        const char* name;
        QImage picture;
        QPoint first, second;  // a pixel well inside each half of the icon
    } cases[] = {
        {"wide", split(300, 40, red, blue), {3, 24}, {44, 24}},
        {"tall", split(40, 300, red, blue, true), {24, 3}, {24, 44}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage icon = to_icon(c.picture);
        EXPECT_EQ(icon.pixel(c.first), red);
        EXPECT_EQ(icon.pixel(c.second), blue);
    }
}

// Columns 0 to 23 at row 20 lie in the red half. Pixels near the seam may come out partly
// transparent, but they must still carry no green. The last column lies in the transparent half
// and must stay fully transparent.
TEST(ImagePipeline, TransparentPixelsLendNoColor) {
    // Green kept in fully transparent pixels must not tint the opaque red beside them.
    const QImage icon = to_icon(split(301, 77, qRgba(255, 0, 0, 255), qRgba(0, 255, 0, 0)));
    for (int x = 0; x < ICON_SIZE / 2; ++x) {
        const QColor c = icon.pixelColor(x, 20);
        if (c.alpha() == 0) continue;
        EXPECT_EQ(c.green(), 0) << "column " << x;
    }
    EXPECT_EQ(icon.pixelColor(ICON_SIZE - 1, 20).alpha(), 0);
}

TEST(ImagePipeline, DecodesPngJpegGifAndWebp) {
    const QImage picture = split(64, 32, qRgba(255, 0, 0, 255), qRgba(0, 0, 255, 255));
    // Four pixels, the left two red and the right two blue, as a two-color GIF.
    const QByteArray gif =
        QByteArray::fromBase64("R0lGODdhBAACAIEAAP8AAAAA/wAAAAAAACwAAAAABAACAAAICQABAAgQQCDBgAA7");
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"png", encoded(picture, "PNG")},
        {"jpeg", encoded(picture, "JPEG", 95)},
        {"gif", gif},
        {"webp", encoded(picture, "WEBP", 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QImage> icon = icon_from_bytes(c.data);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->size(), QSize(ICON_SIZE, ICON_SIZE));
        // JPEG is lossy, so the checks use loose bounds. Columns 4 and 43 sit away from the seam,
        // where resampling mixes the two halves.
        const QColor left = icon->pixelColor(4, 24), right = icon->pixelColor(43, 24);
        EXPECT_GT(left.red(), 200);
        EXPECT_LT(left.blue(), 60);
        EXPECT_GT(right.blue(), 200);
        EXPECT_LT(right.red(), 60);
    }
}

TEST(ImagePipeline, DataThatDoesNotDecodeGivesNothing) {
    const QByteArray png = encoded(solid(10, 10, qRgba(1, 2, 3, 255)), "PNG");
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        {"empty", {}},
        {"text", "<html>no picture</html>"},
        {"png signature only", png.left(8)},
        {"png cut short", png.left(png.size() / 2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(icon_from_bytes(c.data));
    }

    // A path that does not exist and a path naming a folder both give no icon.
    QTemporaryDir dir;
    EXPECT_FALSE(icon_from_file(dir.filePath(u"missing.png"_s)));
    EXPECT_FALSE(icon_from_file(dir.path()));
}

// The limit of 4096 is inclusive on each side and holds for every format. It also catches an icns
// container, whose picture size is known only after decoding.
TEST(ImagePipeline, APictureLongerThan4096OnEitherSideDoesNotDecode) {
    const QRgb color = qRgba(30, 60, 90, 255);
    const auto png = [&](int w, int h) { return encoded(solid(w, h, color), "PNG"); };
    const struct {
        const char* name;
        QByteArray data;
        bool decodes;
    } cases[] = {
        {"png 4096x10", png(4096, 10), true},
        {"png 10x4096", png(10, 4096), true},
        {"png 4097x10", png(4097, 10), false},
        {"png 10x4097", png(10, 4097), false},
        {"jpeg 5000x10", encoded(solid(5000, 10, color), "JPEG"), false},
        {"webp 10x5000", encoded(solid(10, 5000, color), "WEBP"), false},
        {"icns holding a png of 4096x10", icns_holding(png(4096, 10)), true},
        {"icns holding a png of 5000x10", icns_holding(png(5000, 10)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QImage> icon = icon_from_bytes(c.data);
        ASSERT_EQ(icon.has_value(), c.decodes);
        if (icon) {
            // Whatever decodes must come out exactly as the flat 48x48 icon of its color.
            EXPECT_EQ(*icon, solid(ICON_SIZE, ICON_SIZE, color));
        }
    }
}

// JPEG bytes saved under a .png name must still decode, so the content, not the extension, decides
// the decoder.
TEST(ImagePipeline, ReadsAFileByItsContentNotItsName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"default.png"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encoded(solid(20, 20, qRgba(0, 128, 0, 255)), "JPEG", 100));
    file.close();
    const std::optional<QImage> icon = icon_from_file(path);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->size(), QSize(ICON_SIZE, ICON_SIZE));
}

TEST(ImagePipeline, FlatPlaceholderIsOpaque464B5A) {
    EXPECT_EQ(flat_placeholder(), solid(ICON_SIZE, ICON_SIZE, qRgba(0x46, 0x4B, 0x5A, 255)));
    EXPECT_EQ(flat_placeholder().format(), QImage::Format_RGBA8888);
}

// The reference is the Python imaging library's RGBA LANCZOS resize; every channel of every
// pixel must be within one step of it.
TEST(ImagePipeline, MatchesThePythonImagingLibraryWithinOneStep) {
    // A timeout, crash or non-zero exit of this 60-second import probe skips the test instead of
    // failing it.
    QProcess probe;
    probe.start(PYTHON, {u"-c"_s, u"import PIL"_s});
    if (!probe.waitForFinished(60000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        GTEST_SKIP() << "no Python imaging library at " << PYTHON.toStdString();

    const struct {
        const char* name;
        QImage picture;
    } cases[] = {
        {"photo", photo(256, 256, false, 1)},
        {"photo_with_alpha", photo(200, 150, true, 2)},
        {"wide_300x40", photo(300, 40, true, 3)},
        {"tiny_1x1", photo(1, 1, false, 4)},
        {"tiny_3x5", photo(3, 5, true, 5)},
        {"one_axis_48x100", photo(48, 100, true, 6)},
        {"large_1200x900", photo(1200, 900, false, 7)},
        {"large_with_alpha", photo(1000, 1100, true, 8)},
    };
    QTemporaryDir dir;
    // The script path comes first, followed by input and output path pairs for every case, so one
    // Python run serves them all. The script is pil_resize.py in the directory of the path that
    // FONWICK_HTTPS_SERVER_SCRIPT gives.
    QStringList args{
        QFileInfo(QStringLiteral(FONWICK_HTTPS_SERVER_SCRIPT)).dir().filePath(u"pil_resize.py"_s)};
    for (const auto& c : cases) {
        const QString in = dir.filePath(QString::fromLatin1(c.name) + ".png");
        ASSERT_TRUE(c.picture.save(in, "PNG"));
        args << in << dir.filePath(QString::fromLatin1(c.name) + ".out.png");
    }
    QProcess python;
    // The script's error output goes straight to the test's error stream, so a Python failure
    // shows its message.
    python.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    python.start(PYTHON, args);
    // All cases, the large ones included, share one two-minute wait. A non-zero exit stops the
    // test before any comparison.
    ASSERT_TRUE(python.waitForFinished(120000));
    ASSERT_EQ(python.exitCode(), 0);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reference is converted to RGBA8888 so that its bytes line up with the icon's, as
        // largest_channel_difference reads 4 bytes per pixel from both.
        const QImage reference = QImage(dir.filePath(QString::fromLatin1(c.name) + ".out.png"))
                                     .convertToFormat(QImage::Format_RGBA8888);
        ASSERT_EQ(reference.size(), QSize(ICON_SIZE, ICON_SIZE));
        const std::optional<QImage> ours =
            icon_from_file(dir.filePath(QString::fromLatin1(c.name) + ".png"));
        ASSERT_TRUE(ours);
        const int worst = largest_channel_difference(*ours, reference);
        std::cout << "[ reference ] " << c.name << ": largest channel difference " << worst << "\n";
        EXPECT_LE(worst, 1);
    }
}

}  // namespace

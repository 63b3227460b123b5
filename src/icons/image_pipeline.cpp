/*
 * Decodes picture data under a side limit and resizes it to the icon size with a two-pass
 * fixed-point Lanczos resample. Pixels are premultiplied by alpha into a Plane and resampled along
 * rows, then along columns. Each pass is driven by a Kernel of per-sample windows and integer
 * weights, and is rounded to 8 bits. Finally the pixels are divided back by alpha into RGBA8888.
 * The icon helpers feed every decoded picture through this path.
 */
#include "icons/image_pipeline.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

constexpr double LANCZOS_A = 3.0;
// Weights are fixed-point with 22 fraction bits; the rounding of each weight and of each sum
// decides between neighboring 8-bit values, so it follows the reference exactly.
constexpr int PRECISION_BITS = 22;
constexpr int CHANNELS = 4;
constexpr QRgb PLACEHOLDER_COLOR = qRgba(70, 75, 90, 255);

double sinc(double x) {
    // The limit of sin(πx)/(πx) at 0 is 1, returned directly to avoid dividing by zero.
    if (x == 0.0) return 1.0;
    x *= std::numbers::pi;
    return std::sin(x) / x;
}

double lanczos(double x) {
    // The window is half-open, so x = 3 itself contributes nothing.
    if (-LANCZOS_A <= x && x < LANCZOS_A) return sinc(x) * sinc(x / LANCZOS_A);
    return 0.0;
}

// For each output sample: the first input sample it reads, how many it reads, and their weights.
struct Kernel {
    int taps = 0;  // room per output sample in `weights`
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::int32_t> weights;
};

Kernel make_kernel(int in_size, int out_size) {
    const double scale = static_cast<double>(in_size) / out_size;
    // Shrinking (scale above 1) widens the filter by the scale so every input pixel is weighed;
    // enlarging keeps the base width of 3.
    const double filter_scale = std::max(scale, 1.0);
    const double support = LANCZOS_A * filter_scale;
    Kernel k;
    // Room for the widest window on both sides plus the center. Example, 96 to 48: scale 2,
    // support 6, so 13 taps.
    k.taps = static_cast<int>(std::ceil(support)) * 2 + 1;
    k.first.resize(out_size);
    k.count.resize(out_size);
    k.weights.assign(static_cast<size_t>(out_size) * k.taps, 0);
    const double inverse_scale = 1.0 / filter_scale;
    std::vector<double> w(k.taps);
    for (int out = 0; out < out_size; ++out) {
        // Input position of the output sample's center. Example, 96 to 48, output 0: center 1, lo
        // = max(0, int(−4.5)) = max(0, −4) = 0, hi = min(96, int(7.5)) = 7, so 7 input samples.
        const double center = (out + 0.5) * scale;
        // Truncation toward zero, then clamping, picks the window exactly as the reference does.
        const int lo = std::max(0, static_cast<int>(center - support + 0.5));
        const int hi = std::min(in_size, static_cast<int>(center + support + 0.5));
        const int n = hi - lo;
        double sum = 0.0;
        for (int i = 0; i < n; ++i) {
            // The +0.5 measures to input pixel centers; multiplying by 1/filter_scale maps the
            // widened window back onto lanczos's [−3, 3).
            w[i] = lanczos((i + lo - center + 0.5) * inverse_scale);
            sum += w[i];
        }
        std::int32_t* fixed = &k.weights[static_cast<size_t>(out) * k.taps];
        for (int i = 0; i < n; ++i) {
            // Normalized so the weights sum to one before scaling to 2^22, which keeps a flat area
            // flat. A zero sum leaves them unnormalized, and rounding is half away from zero.
            const double v = (sum != 0.0 ? w[i] / sum : w[i]) * (1 << PRECISION_BITS);
            fixed[i] = static_cast<std::int32_t>(v < 0 ? v - 0.5 : v + 0.5);
        }
        k.first[out] = lo;
        k.count[out] = n;
    }
    return k;
}

std::uint8_t clip8(std::int64_t sum) {
    if (sum <= 0) return 0;
    // Negative lobes can push a sum below 0 or to 256 and beyond, so it is clamped before the 22
    // fraction bits are shifted off.
    if (sum >= (std::int64_t{256} << PRECISION_BITS)) return 255;
    return static_cast<std::uint8_t>(sum >> PRECISION_BITS);
}

// Premultiplied RGBA samples, row by row, between the passes.
struct Plane {
    std::vector<std::uint8_t> px;
    int width = 0;
    int height = 0;
};

Plane resample_rows(const Plane& in, int out_width) {
    const Kernel k = make_kernel(in.width, out_width);
    Plane out{std::vector<std::uint8_t>(static_cast<size_t>(out_width) * in.height * CHANNELS),
              out_width, in.height};
    for (int y = 0; y < in.height; ++y) {
        const std::uint8_t* row = &in.px[static_cast<size_t>(y) * in.width * CHANNELS];
        std::uint8_t* dst = &out.px[static_cast<size_t>(y) * out_width * CHANNELS];
        for (int x = 0; x < out_width; ++x) {
            const std::int32_t* w = &k.weights[static_cast<size_t>(x) * k.taps];
            const std::uint8_t* src = row + static_cast<size_t>(k.first[x]) * CHANNELS;
            std::int64_t acc[CHANNELS];
            // Each accumulator starts at one half (2^21), so the shift in clip8 rounds to nearest
            // instead of truncating.
            std::fill(std::begin(acc), std::end(acc), std::int64_t{1} << (PRECISION_BITS - 1));
            for (int i = 0; i < k.count[x]; ++i)
                for (int c = 0; c < CHANNELS; ++c) acc[c] += src[i * CHANNELS + c] * w[i];
            for (int c = 0; c < CHANNELS; ++c) dst[x * CHANNELS + c] = clip8(acc[c]);
        }
    }
    return out;
}

Plane resample_columns(const Plane& in, int out_height) {
    const Kernel k = make_kernel(in.height, out_height);
    const size_t line = static_cast<size_t>(in.width) * CHANNELS;
    Plane out{std::vector<std::uint8_t>(line * out_height), in.width, out_height};
    // One accumulator per byte of a full row, so each input row is read front to back once per
    // weight.
    std::vector<std::int64_t> acc(line);
    for (int y = 0; y < out_height; ++y) {
        std::fill(acc.begin(), acc.end(), std::int64_t{1} << (PRECISION_BITS - 1));
        const std::int32_t* w = &k.weights[static_cast<size_t>(y) * k.taps];
        for (int i = 0; i < k.count[y]; ++i) {
            const std::uint8_t* src = &in.px[(k.first[y] + i) * line];
            for (size_t s = 0; s < line; ++s) acc[s] += src[s] * w[i];
        }
        std::uint8_t* dst = &out.px[y * line];
        for (size_t s = 0; s < line; ++s) dst[s] = clip8(acc[s]);
    }
    return out;
}

// Rounded a·b/255 in integers, as the reference's premultiplication computes it.
std::uint8_t mul_div_255(unsigned a, unsigned b) {
    // Example: a = 200, b = 128 gives t = 25728, and (100 + 25728) >> 8 = 100, matching
    // 200·128/255 ≈ 100.4 rounded.
    const unsigned t = a * b + 128;
    return static_cast<std::uint8_t>(((t >> 8) + t) >> 8);
}

}  // namespace

QImage resample_lanczos(const QImage& image, int width, int height) {
    if (image.isNull() || width <= 0 || height <= 0) return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    // A picture already at the requested size skips premultiplication entirely, so its pixels come
    // back unchanged.
    if (rgba.width() == width && rgba.height() == height) return rgba;

    Plane plane{
        std::vector<std::uint8_t>(static_cast<size_t>(rgba.width()) * rgba.height() * CHANNELS),
        rgba.width(), rgba.height()};
    for (int y = 0; y < rgba.height(); ++y) {
        const uchar* src = rgba.constScanLine(y);
        std::uint8_t* dst = &plane.px[static_cast<size_t>(y) * rgba.width() * CHANNELS];
        for (int x = 0; x < rgba.width(); ++x, src += CHANNELS, dst += CHANNELS) {
            const unsigned alpha = src[3];
            for (int c = 0; c < 3; ++c) dst[c] = mul_div_255(src[c], alpha);
            dst[3] = static_cast<std::uint8_t>(alpha);
        }
    }
    // An axis that keeps its size is left alone, as in the reference.
    if (plane.width != width) plane = resample_rows(plane, width);
    if (plane.height != height) plane = resample_columns(plane, height);

    QImage out(width, height, QImage::Format_RGBA8888);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = &plane.px[static_cast<size_t>(y) * width * CHANNELS];
        uchar* dst = out.scanLine(y);
        for (int x = 0; x < width; ++x, src += CHANNELS, dst += CHANNELS) {
            const unsigned alpha = src[3];
            for (int c = 0; c < 3; ++c) {
                // Alpha 0 and 255 copy the channel as it is. Otherwise the channel is divided back
                // by alpha, capped at 255 since a resampled color can exceed its alpha.
                dst[c] = alpha == 0 || alpha == 255
                             ? src[c]
                             : static_cast<uchar>(std::min(255u, 255u * src[c] / alpha));
            }
            dst[3] = static_cast<uchar>(alpha);
        }
    }
    return out;
}

QImage to_icon(const QImage& image) {
    return resample_lanczos(image, ICON_SIZE, ICON_SIZE);
}

QImage flat_placeholder() {
    QImage image(ICON_SIZE, ICON_SIZE, QImage::Format_RGBA8888);
    image.fill(QColor::fromRgba(PLACEHOLDER_COLOR));
    return image;
}

std::optional<QImage> icon_from_bytes(const QByteArray& data) {
    const auto fits = [](QSize size) {
        return size.width() <= MAX_PICTURE_SIDE && size.height() <= MAX_PICTURE_SIDE;
    };
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize declared = reader.size();
    // An invalid declared size skips this early check and leaves the limit to the check after
    // decoding.
    if (declared.isValid() && !fits(declared)) return std::nullopt;
    // A format that tells no size before decoding (icns, mng) is decoded under Qt's allocation
    // limit and measured after.
    const QImage image = reader.read();
    // A failed decode gives a null image and so nothing.
    if (image.isNull() || !fits(image.size())) return std::nullopt;
    return to_icon(image);
}

std::optional<QImage> icon_from_file(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return icon_from_bytes(file.readAll());
}

// Turns picture data of any format Qt reads into the 48×48 RGBA icon every app row shows.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>

inline constexpr int ICON_SIZE = 48;

// Longest side of a picture that is decoded: 4096×4096 RGBA is 64 MiB, while a 144 KB PNG of
// 5792×5792 would cost 440 MB to decode and shrink.
inline constexpr int MAX_PICTURE_SIDE = 4096;

// Resamples `image` to `width`×`height` with a separable Lanczos filter (a = 3, widened by the
// scale factor when shrinking) on premultiplied alpha, horizontal pass first, each pass rounded
// to 8 bits. The numbers follow the common Python imaging library's LANCZOS resize to within
// one step per channel. Returns non-premultiplied Format_RGBA8888; a null image stays null.
QImage resample_lanczos(const QImage& image, int width, int height);

// `image` as RGBA 8 bits, stretched (not cropped) to ICON_SIZE×ICON_SIZE.
QImage to_icon(const QImage& image);

// The icon shown while no picture is at hand: opaque #464B5A.
QImage flat_placeholder();

// The icon of encoded picture data (PNG, JPEG, GIF, WebP, …; the first frame of an animation);
// nothing when the data does not decode or the picture is longer than MAX_PICTURE_SIDE on either
// side. Where the format tells the size, it is read before any pixel is decoded.
std::optional<QImage> icon_from_bytes(const QByteArray& data);

// As icon_from_bytes for the content of the file at `path`, whatever its name ends in; nothing
// when it cannot be read or does not decode.
std::optional<QImage> icon_from_file(const QString& path);

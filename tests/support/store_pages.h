// What the tests' local app store serves: a package's details page and the pictures it names.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

// The path of the details page of `package`, spelled out here rather than taken from the
// program, so that a wrong address in the program fails the tests.
inline QString store_page_path(const QString& package) {
    using namespace Qt::Literals::StringLiterals;
    return u"/store/apps/details?id="_s + package + u"&hl=en"_s;
}

// A small store page whose og:image meta tag names `address`.
inline QByteArray meta_page(const QString& address) {
    using namespace Qt::Literals::StringLiterals;
    return (u"<html><head>\n<meta property=\"og:image\" content=\""_s + address +
            u"\">\n</head><body>app</body></html>"_s)
        .toUtf8();
}

// `image` as a file of `format` ("PNG", "JPEG", "WEBP", …) would hold it.
inline QByteArray encoded(const QImage& image, const char* format = "PNG", int quality = -1) {
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
    return data;
}

// A PNG of a `side`×`side` square of one color.
inline QByteArray solid_png(int side, const QColor& color) {
    QImage image(side, side, QImage::Format_RGBA8888);
    image.fill(color);
    return encoded(image);
}

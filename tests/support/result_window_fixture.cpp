/*
 * Supports result-window tests: each test gets a shown bare parent widget, deleted in TearDown,
 * and helpers for scan results, icon settings that reach no server, a filled icon cache, and
 * reading colours and boxes back from widgets.
 */
#include "support/result_window_fixture.h"

#include <QDir>

#include <cstdlib>

ScanResult rated(const char* package, RiskLevel risk, QStringList reasons) {
    ScanResult r;
    r.package = QString::fromLatin1(package);
    r.risk = risk;
    r.reasons = std::move(reasons);
    return r;
}

void ResultWindowFixture::SetUp() {
    FreshFolders::SetUp();
    m_main_window = new QWidget;
    m_main_window->show();
}

void ResultWindowFixture::TearDown() {
    delete m_main_window;
}

IconConfig ResultWindowFixture::offline_icons() const {
    const Settings offline = offline_settings();
    IconConfig config;
    config.app_dir = program_dir();
    config.default_url = offline.default_url;
    config.store_url = offline.store_url;
    return config;
}

IconConfig ResultWindowFixture::cached_icons() const {
    IconConfig config = offline_icons();
    // Same as offline_icons, with data_dir set to the per-user folder that cache_icons fills.
    config.data_dir = user_data_dir();
    return config;
}

void ResultWindowFixture::cache_icons(const QStringList& packages) const {
    ASSERT_TRUE(QDir().mkpath(icon_cache_dir()));
    // The hue steps by 67 modulo 360, so packages in a row get 0, 67, 134, 201, 268, 335, then 42.
    int hue = 0;
    for (const QString& package : packages) {
        QImage icon(48, 48, QImage::Format_RGBA8888);
        icon.fill(QColor::fromHsv(hue, 160, 220));
        // A lighter 24x24 square, pixels 12 to 35 on each axis, in the middle of each 48x48 icon.
        for (int y = 12; y < 36; ++y)
            for (int x = 12; x < 36; ++x) icon.setPixelColor(x, y, QColor::fromHsv(hue, 90, 255));
        hue = (hue + 67) % 360;
        ASSERT_TRUE(icon.save(cached_icon_file(package)));
    }
}

QString text_color_of(QWidget* w) {
    w->ensurePolished();
    // Polishing first applies any style sheet before the foreground colour is read; the result is
    // upper-case #RRGGBB.
    return w->palette().color(w->foregroundRole()).name().toUpper();
}

QString color_at(QWidget* w, int x, int y) {
    const QImage image = w->grab().toImage();
    // Negative coordinates count from the far edge, e.g. x = -1 is the last column and y = -2 the
    // row above the bottom.
    const int px = x < 0 ? image.width() + x : x;
    const int py = y < 0 ? image.height() + y : y;
    return image.pixelColor(px, py).name().toUpper();
}

QStringList texts_of(const QList<QCheckBox*>& boxes) {
    QStringList texts;
    for (QCheckBox* b : boxes) texts << b->text();
    return texts;
}

QList<bool> ticks_of(const QList<QCheckBox*>& boxes) {
    QList<bool> ticks;
    for (QCheckBox* b : boxes) ticks << b->isChecked();
    return ticks;
}

int pixels_near(const QImage& image, const QColor& color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts when each of red, green and blue lies within 11 of the colour; alpha
            // is ignored.
            if (std::abs(c.red() - color.red()) < 12 && std::abs(c.green() - color.green()) < 12 &&
                std::abs(c.blue() - color.blue()) < 12)
                ++n;
        }
    return n;
}

// Where an app row's icon comes from: the per-user cache, the app store's details page, or the
// placeholder picture beside the program.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

struct IconConfig {
    QString app_dir;                  // folder of the program; default.png lies in it
    std::optional<QString> data_dir;  // per-user data folder; the cache is its "icons" folder
    QString default_url;              // address of the placeholder picture
    QString store_url;                // scheme and host of the app store
    QString ca_file;                  // CA file replacing the system's roots; empty: the system's
    // Each request's longest wait for data (the connection, every further byte) and its time in
    // all. The placeholder is fetched on the UI thread as a window opens: 5 seconds at most.
    std::chrono::milliseconds placeholder_timeout{5000};
    std::chrono::milliseconds placeholder_deadline{5000};
    std::chrono::milliseconds page_timeout{10000};
    std::chrono::milliseconds page_deadline{30000};
    std::chrono::milliseconds image_timeout{10000};
    std::chrono::milliseconds image_deadline{30000};
    qsizetype max_body = 8 << 20;  // longest page or picture accepted, in bytes
};

// What a look-up gives one row.
struct IconLookup {
    enum class Kind {
        icon,             // the app's own icon
        new_placeholder,  // the fetch failed: a freshly made placeholder
        nothing,          // the row keeps the placeholder it shows
    };
    Kind kind = Kind::nothing;
    QImage image;  // 48×48 RGBA for icon and new_placeholder, null for nothing
};

// The placeholder icon: the picture of default.png in the program folder. While no such file
// exists, one GET of `default_url` is tried and its body, when it is a picture, is stored byte
// for byte. Anything that fails gives the flat placeholder. Blocks; never throws.
QImage make_placeholder(const IconConfig& config);

// The picture address named by a store page, as the address of its 128-pixel variant: the
// og:image meta tag first, else the "og:image","…" pair of the page's data.
std::optional<QString> find_icon_address(const QString& html);

// The page as UTF-8 with every invalid byte sequence left out.
QString decode_page(const QByteArray& body);

// Whether `package` may name a cache file and a store query: ASCII letters, digits, '_', '.'.
bool is_plain_package_name(const QString& package);

// The icon of `package` from the cache, or else fetched from the store and cached. Blocks; for
// an icon thread.
IconLookup get_app_icon(const IconConfig& config, const QString& package);

// How many icon look-ups of one list of rows run at once.
constexpr int ICON_THREADS = 5;

// One row's icon look-up: its package, and where an image that comes back goes (called on the
// look-up's thread).
struct IconRequest {
    QString package;
    std::function<void(const QImage&)> deliver;
};

// Looks up the icons of `rows` on at most ICON_THREADS threads of their own, which take the rows
// in their order and end when none is left; returns at once. An error in one row's look-up or
// delivery ends that row quietly (the row keeps what it shows) and the thread goes on.
void load_icons(const IconConfig& config, QList<IconRequest> rows);

// logo.png beside the program becomes the window icon only when it is a readable image.
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include "gui/main_window.h"
#include "support/fixtures_gui.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// One case for each way logo.png can be present; only Valid is a decodable image.
enum class Logo { Missing, NotAnImage, Folder, Valid };

const char* name_of(Logo logo) {
    switch (logo) {
        case Logo::Missing:
            return "Missing";
        case Logo::NotAnImage:
            return "NotAnImage";
        case Logo::Folder:
            return "Folder";
        case Logo::Valid:
            // Valid leaves the switch, so the return after it covers that case and every path
            // returns a name.
            break;
    }
    return "Valid";
}

// GoogleTest calls PrintTo to show a Logo parameter by name in failure messages.
void PrintTo(Logo logo, std::ostream* os) {
    *os << name_of(logo);
}

class WindowIcon : public FreshFolders, public ::testing::WithParamInterface<Logo> {};

TEST_P(WindowIcon, UsesLogoOnlyWhenItDecodes) {
    const QString path = QDir(program_dir()).filePath(u"logo.png"_s);
    switch (GetParam()) {
        case Logo::Missing:
            break;
        case Logo::NotAnImage:
            write_file(path, "this is not a picture");
            break;
        case Logo::Folder:
            // A folder under the logo's name exists as a path but cannot be read as an image.
            ASSERT_TRUE(QDir().mkpath(path));
            break;
        case Logo::Valid: {
            QImage image(32, 32, QImage::Format_ARGB32);
            image.fill(Qt::red);
            ASSERT_TRUE(image.save(path, "PNG"));
            break;
        }
    }
    FonwickToolApp* app = make_app(offline_settings(), folders());
    drain_events();
    const bool valid = GetParam() == Logo::Valid;
    // Checking that the centre pixel of a 32-pixel rendering is red tells the saved logo apart
    // from any other icon that is not null.
    EXPECT_EQ(!app->windowIcon().isNull() &&
                  app->windowIcon().pixmap(32).toImage().pixelColor(16, 16) == QColor(Qt::red),
              valid);
    // No log line tells of the logo either way.
    for (const QString& line : log_lines(*app)) EXPECT_FALSE(line.contains(u"logo"_s));
}

// The generator names each case after its Logo, for example
// Cases/WindowIcon.UsesLogoOnlyWhenItDecodes/Folder.
INSTANTIATE_TEST_SUITE_P(Cases, WindowIcon,
                         ::testing::Values(Logo::Missing, Logo::NotAnImage, Logo::Folder,
                                           Logo::Valid),
                         [](const auto& info) { return std::string(name_of(info.param)); });

}  // namespace

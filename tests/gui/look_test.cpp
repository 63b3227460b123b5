// The look helper's label rules: padding by corner radius, plain text, no width floor.
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include "gui/look.h"
#include "gui/theme.h"
#include "support/case_names.h"
#include "support/fixtures.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using case_names::PrintTo;

// The padding case's name, the look handed to make_label, and the width it adds over the plain
// label, counting both sides.
struct PaddingCase {
    const char* name;
    Look look;
    int wider_by;  // than the same label without a corner radius
};

class LabelPadding : public ::testing::TestWithParam<PaddingCase> {};

// Each side is padded by min(radius, height/2). Radius 8 adds 8+8=16. Radius 20 at the default
// height adds 28, that is 14 per side, half a 28-pixel height. Radius 20 at height 60 adds 20 per
// side, 40 in all.
TEST_P(LabelPadding, PadsTheTextByTheSmallerOfRadiusAndHalfTheHeight) {
    QWidget parent;
    const QString text = u"  Phone Connected  "_s;
    QLabel* plain = make_label(&parent, {}, text, {}, theme_font(11));
    QLabel* rounded = make_label(&parent, {}, text, GetParam().look, theme_font(11));
    // Polishing applies the style before sizeHint is read.
    plain->ensurePolished();
    rounded->ensurePolished();
    EXPECT_EQ(rounded->sizeHint().width() - plain->sizeHint().width(), GetParam().wider_by);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelPadding,
    ::testing::Values(PaddingCase{.name = "no_radius", .look = {}, .wider_by = 0},
                      PaddingCase{.name = "radius_8", .look = {.corner_radius = 8}, .wider_by = 16},
                      PaddingCase{.name = "radius_above_half_the_default_height",
                                  .look = {.corner_radius = 20},
                                  .wider_by = 28},
                      PaddingCase{.name = "radius_below_half_a_given_height",
                                  .look = {.corner_radius = 20, .height = 60},
                                  .wider_by = 40}),
    [](const auto& info) { return case_name(info.param.name); });

// A 3000-character label centered in a column must not push the window past the 400 pixels it was
// resized to.
TEST(LabelText, LongTextNeverWidensAWindowWithAnOrdinaryLayout) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QLabel* label = make_label(&window, {}, QString(3000, u'W'), {}, theme_font(12));
    column->addWidget(label, 0, Qt::AlignHCenter);
    window.resize(400, 300);
    window.show();
    drain_events();
    EXPECT_EQ(window.width(), 400);
    EXPECT_LE(label->width(), 400);
}

}  // namespace

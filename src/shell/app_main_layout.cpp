/*
 * Builds the main window's widgets: a header with the title and a status badge, a row holding
 * either the connection guide or the device panel, and the activity log. Small helpers create
 * labels, frames and buttons with a Look applied through configure, and stack widgets into
 * vertical columns with set spacing. The two scan buttons are wired to _smart_scan and
 * _scan_bloatware. The device panel starts hidden, and show_panel swaps which of the two panels is
 * visible. Building ends by logging a driver check and calling _ensure_adb.
 */
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "shell/fonwick_tool_app.h"
#include "shell/theme.h"
#include "shell/weighted_rows.h"

namespace {

constexpr const char* TITLE_TEXT = "QUORVEL FONWICK TOOL  v3.0";
constexpr const char* BADGE_SEARCHING = "  Searching...  ";
constexpr const char* BADGE_SEARCHING_COLOR = "#444444";
constexpr const char* GUIDE_HEADING = "No Phone Detected";
constexpr const char* GUIDE_INSTRUCTION = "Follow these steps to connect your Android phone:";
constexpr const char* DEVICE_HEADING = "Phone Connected!";
constexpr const char* DEVICE_INFO_READING = "Reading device info...";
constexpr const char* CHECKING_DRIVERS = "Checking ADB drivers...";

// Title and text of one numbered line of the connection guide.
struct GuideStep {
    const char* title;
    const char* description;
};
// Shown in this order, one row each.
constexpr std::array<GuideStep, 6> steps{{
    {"Step 1", "Go to  Settings > About Phone"},
    {"Step 2", "Tap 'Build Number' 7 times to unlock Developer Options"},
    {"Step 3", "Go to  Settings > Developer Options"},
    {"Step 4", "Enable 'USB Debugging'"},
    {"Step 5", "Plug the phone to this PC via USB cable"},
    {"Step 6", "Tap 'Allow' on the phone when prompted"},
}};

// Panel placement shared by the guide and the device panel: padx 20, pady (10, 5).
constexpr int PANEL_PADX = 20, PANEL_PAD_TOP = 10, PANEL_PAD_BOTTOM = 5;

QLabel* make_label(QWidget* master, const char* name, const QString& text, const Look& look,
                   const QFont& font) {
    auto* label = new QLabel(text, master);
    // A null name leaves the object name empty, so configure gives the label a generated one.
    if (name) label->setObjectName(QString::fromLatin1(name));
    label->setFont(font);
    configure(label, look);
    return label;
}

QFrame* make_frame(QWidget* master, const char* name, const Look& look) {
    auto* frame = new QFrame(master);
    if (name) frame->setObjectName(QString::fromLatin1(name));
    // A copy, so the lighter default fill can be added without touching the caller's Look.
    Look own = look;
    // A frame inside a frame that keeps the default colour is drawn one step lighter.
    if (!own.fg_color && qobject_cast<QFrame*>(master) && !look_of(master).fg_color)
        own.fg_color = QString::fromLatin1(theme::INNER_FRAME_BG);
    configure(frame, own);
    return frame;
}

QPushButton* make_button(QWidget* master, const char* name, const char* text, const Look& look,
                         const QFont& font) {
    auto* button = new QPushButton(QString::fromUtf8(text), master);
    button->setObjectName(QString::fromLatin1(name));
    button->setFont(font);
    configure(button, look);
    return button;
}

// Stacks `widget` top to bottom in `column`, centred, with vertical padding above and below.
void pack(QVBoxLayout* column, QWidget* widget, int pad_top, int pad_bottom) {
    // The spacings only add height; horizontal placement comes from the centre alignment.
    column->addSpacing(pad_top);
    column->addWidget(widget, 0, Qt::AlignHCenter);
    column->addSpacing(pad_bottom);
}

// Stacks `widget` stretched across the width, with horizontal and vertical padding.
void pack_fill_x(QVBoxLayout* column, QWidget* widget, int padx, int pady) {
    auto* line = new QHBoxLayout;
    // The horizontal padding sits on the inner row's margins, since spacing in the column only
    // adds vertical space.
    line->setContentsMargins(padx, 0, padx, 0);
    line->addWidget(widget);
    column->addSpacing(pady);
    column->addLayout(line);
    column->addSpacing(pady);
}

QVBoxLayout* column_of(QWidget* frame) {
    // Making the layout with the frame as parent installs it on the frame.
    auto* column = new QVBoxLayout(frame);
    // No margins and no spacing, so only the explicit spacings from pack and pack_fill_x separate
    // the widgets.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

}  // namespace

void FonwickToolApp::_build_main_ui() {
    // 1. Window grid: one column; the panel row and the log row share extra height equally.
    auto* grid = new WeightedRows(this);
    grid->setContentsMargins(0, 0, 0, 0);

    // 2. Header: title at the left, badge pushed to the right edge.
    QFrame* header = make_frame(this, "header", {.fg_color = "#161b2e", .corner_radius = 0});
    auto* header_row = new QHBoxLayout(header);
    // 12 px above and below the title and badge; side padding comes from the spacings below.
    header_row->setContentsMargins(0, 12, 0, 12);
    header_row->setSpacing(0);
    QLabel* title =
        make_label(header, "title", QString::fromLatin1(TITLE_TEXT), {}, theme_font(16, true));
    lbl_badge = make_label(header, "lbl_badge", QString::fromLatin1(BADGE_SEARCHING),
                           {.fg_color = BADGE_SEARCHING_COLOR, .corner_radius = 8}, theme_font(11));
    header_row->addSpacing(20);
    header_row->addWidget(title);
    header_row->addSpacing(20);
    // The stretch takes all free width, which pushes the badge to the right edge.
    header_row->addStretch(1);
    header_row->addSpacing(20);
    header_row->addWidget(lbl_badge);
    header_row->addSpacing(20);
    // Weight 0, so the header keeps its own height and never takes extra space.
    grid->addRow(header, 0);

    // Row 1 holds exactly one of the two panels, with the padding both share.
    auto* panel_row = new QWidget(this);
    panel_row->setObjectName(QStringLiteral("panel_row"));
    auto* panel_box = new QVBoxLayout(panel_row);
    // Both panels are added to this one box, so the guide and the device panel get the same
    // padding and size.
    panel_box->setContentsMargins(PANEL_PADX, PANEL_PAD_TOP, PANEL_PADX, PANEL_PAD_BOTTOM);
    panel_box->setSpacing(0);
    grid->addRow(panel_row, 1);

    // 3. Guide panel, shown at start.
    guide_frame = make_frame(panel_row, "guide_frame", {.corner_radius = 10});
    QVBoxLayout* guide = column_of(guide_frame);
    pack(guide,
         make_label(guide_frame, "guide_heading", QString::fromLatin1(GUIDE_HEADING),
                    {.text_color = "#FFA500"}, theme_font(15, true)),
         15, 3);
    pack(guide,
         make_label(guide_frame, "guide_instruction", QString::fromLatin1(GUIDE_INSTRUCTION),
                    {.text_color = "gray"}, theme_font(theme::DEFAULT_FONT_PX)),
         0, 10);
    for (const GuideStep& step : steps) {
        // Null name: configure gives each row a generated name, so its style rule matches that row
        // alone.
        QFrame* row = make_frame(guide_frame, nullptr, {.fg_color = "transparent"});
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        // A width of 70 becomes a minimum width, so the step descriptions line up in one column.
        QLabel* step_title = make_label(row, nullptr, QString::fromLatin1(step.title) + u':',
                                        {.text_color = "#3B82F6", .width = 70},
                                        theme_font(theme::DEFAULT_FONT_PX, true));
        step_title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        step_title->setProperty("guide_role", QStringLiteral("step_title"));
        QLabel* step_text = make_label(row, nullptr, QString::fromLatin1(step.description), {},
                                       theme_font(theme::DEFAULT_FONT_PX));
        step_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        step_text->setProperty("guide_role", QStringLiteral("step_description"));
        line->addWidget(step_title);
        line->addWidget(step_text);
        // The trailing stretch keeps both labels at the left instead of spreading them.
        line->addStretch(1);
        // Each step row is indented 30 px on both sides, with 2 px above and below.
        pack_fill_x(guide, row, 30, 2);
    }
    // Keeps the guide's content at the top when the panel is taller than it.
    guide->addStretch(1);
    panel_box->addWidget(guide_frame);

    // 4. Device panel: made now, shown when a phone is connected.
    device_frame = make_frame(panel_row, "device_frame", {.corner_radius = 10});
    QVBoxLayout* device = column_of(device_frame);
    pack(device,
         make_label(device_frame, "device_heading", QString::fromLatin1(DEVICE_HEADING),
                    {.text_color = "#32CD32"}, theme_font(15, true)),
         20, 5);
    lbl_device_info =
        make_label(device_frame, "lbl_device_info", QString::fromLatin1(DEVICE_INFO_READING),
                   {.text_color = "gray"}, theme_font(12));
    pack(device, lbl_device_info, 5, 5);
    // The height becomes a minimum height in the button's own style rule.
    btn_scan = make_button(device_frame, "btn_scan", SCAN_BUTTON_TEXT,
                           {.fg_color = "#1a6bb5", .hover_color = "#145490", .height = 50},
                           theme_font(14, true));
    pack(device, btn_scan, 20, 8);
    // Runs on the UI thread, which show_button_busy inside _smart_scan needs.
    connect(btn_scan, &QPushButton::clicked, this, &FonwickToolApp::_smart_scan);
    btn_bloatware = make_button(device_frame, "btn_bloatware", BLOATWARE_BUTTON_TEXT,
                                {.fg_color = "#5a3a8a", .hover_color = "#432a6a", .height = 42},
                                theme_font(13, true));
    pack(device, btn_bloatware, 0, 20);
    connect(btn_bloatware, &QPushButton::clicked, this, &FonwickToolApp::_scan_bloatware);
    device->addStretch(1);
    panel_box->addWidget(device_frame);
    // Hidden right after being added, so the guide is the only panel visible at start.
    device_frame->hide();

    // 5. Activity log, filling its frame with 10 px around it.
    QFrame* log_frame = make_frame(this, "log_frame", {});
    auto* log_grid = new QGridLayout(log_frame);
    log_grid->setContentsMargins(10, 10, 10, 10);
    // Stretch on the single cell gives the text box all the frame's space inside the 10 px
    // margins.
    log_grid->setColumnStretch(0, 1);
    log_grid->setRowStretch(0, 1);
    log_textbox = new QPlainTextEdit(log_frame);
    log_textbox->setObjectName(QStringLiteral("log_textbox"));
    log_textbox->setReadOnly(true);
    // Text can be selected with the mouse but not through the keyboard.
    log_textbox->setTextInteractionFlags(Qt::TextSelectableByMouse);
    log_textbox->setFont(monospace_font(12));
    // Keeps at least 160 px of log visible when the window is shrunk.
    log_textbox->setMinimumHeight(160);
    log_grid->addWidget(log_textbox, 0, 0);
    auto* log_row = new QWidget(this);
    log_row->setObjectName(QStringLiteral("log_row"));
    auto* log_box = new QVBoxLayout(log_row);
    log_box->setContentsMargins(20, 5, 20, 15);
    log_box->addWidget(log_frame);
    // Weight 1, the same as the panel row, so the two share any extra height equally.
    grid->addRow(log_row, 1);

    // 6. Closing steps.
    log(QString::fromLatin1(CHECKING_DRIVERS));
    // Runs last, after log_textbox exists, since log queues an insert into it.
    _ensure_adb();
}

void FonwickToolApp::show_panel(QFrame* panel) {
    // Any panel other than guide_frame counts as the device panel, so passing device_frame hides
    // the guide and the reverse.
    QFrame* other = panel == guide_frame ? device_frame : guide_frame;
    other->hide();
    panel->show();
}

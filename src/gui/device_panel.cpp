/*
 * Builds the connected-phone panel as one centered column: a green heading, a gray device line
 * that first shows a reading message, then the scan and bloatware buttons, with a stretch taking
 * the leftover height below. Each button's click is re-emitted as the panel's own signal, so the
 * owner connects to the panel rather than to the buttons. set_device_line later puts the real text
 * in the device line.
 */
#include "gui/device_panel.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/look.h"
#include "gui/theme.h"

using namespace Qt::Literals::StringLiterals;

const QString SCAN_BUTTON_TEXT = u"  Smart Scan \u2014 Detect Threats  "_s;
const QString BLOATWARE_BUTTON_TEXT = u"  Remove Pre-installed Bloatware  "_s;

namespace {
const QString DEVICE_HEADING = u"Phone Connected!"_s;
const QString DEVICE_INFO_READING = u"Reading device info..."_s;
const QString CONNECTED_GREEN = u"#32CD32"_s;
}  // namespace

DevicePanel::DevicePanel(QWidget* parent) : QFrame(parent) {
    setObjectName(u"device_frame"_s);
    configure_frame(this, {.corner_radius = 10});
    QVBoxLayout* column = column_of(this);
    add_centered(column,
                 make_label(this, u"device_heading"_s, DEVICE_HEADING,
                            {.text_color = CONNECTED_GREEN}, theme_font(15, true)),
                 20, 5);
    m_device_info = make_label(this, u"lbl_device_info"_s, DEVICE_INFO_READING,
                               {.text_color = u"gray"_s}, theme_font(12));
    add_centered(column, m_device_info, 5, 5);
    m_scan = make_button(this, u"btn_scan"_s, SCAN_BUTTON_TEXT,
                         {.fill = u"#1a6bb5"_s, .hover = u"#145490"_s, .height = 50},
                         theme_font(14, true));
    add_centered(column, m_scan, 20, 8);
    m_bloatware = make_button(this, u"btn_bloatware"_s, BLOATWARE_BUTTON_TEXT,
                              {.fill = u"#5a3a8a"_s, .hover = u"#432a6a"_s, .height = 42},
                              theme_font(13, true));
    add_centered(column, m_bloatware, 0, 20);
    column->addStretch(1);
    connect(m_scan, &QPushButton::clicked, this, &DevicePanel::scan_requested);
    connect(m_bloatware, &QPushButton::clicked, this, &DevicePanel::bloatware_requested);
}

void DevicePanel::set_device_line(const QString& info) {
    m_device_info->setText(info);
    // configure() merges into the label's stored options, so only the text color changes, from
    // gray to green; the font and object name set at construction stay as they were.
    configure(m_device_info, {.text_color = CONNECTED_GREEN});
}

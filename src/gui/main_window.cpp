/*
 * Builds the main window as three stacked rows: a header with the title and status badge, a panel
 * row that shows either the guide or the device panel, and the activity log. The phone detection's
 * signals then drive the badge, the panel swap and the log. The device panel's buttons start the
 * smart scan or the bloatware finder, and their results open result windows whose buttons run
 * batch actions on that window's ticked packages. Detection starts only from ensure_bridge's
 * callback, and every log line goes through log().
 */
#include "gui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "bridge/provisioning.h"
#include "gui/activity_log_view.h"
#include "gui/batch_actions.h"
#include "gui/bloatware_list_window.h"
#include "gui/device_panel.h"
#include "gui/guide_panel.h"
#include "gui/look.h"
#include "gui/scan_jobs.h"
#include "gui/smart_app_list_window.h"
#include "gui/status_badge.h"
#include "gui/theme.h"
#include "gui/weighted_rows.h"
#include "phone/detection.h"
#include "platform/ui_post.h"

using namespace Qt::Literals::StringLiterals;

namespace {

const QString WINDOW_TITLE = u"Quorvel Fonwick Tool v3.0"_s;
constexpr int WINDOW_WIDTH = 780;
constexpr int WINDOW_HEIGHT = 600;
const QString TITLE_TEXT = u"QUORVEL FONWICK TOOL  v3.0"_s;
const QString CHECKING_DRIVERS = u"Checking ADB drivers..."_s;
const QString CONNECTED_LINE = u"\n[CONNECTED] Phone detected!"_s;
const QString WAITING_LINE =
    u"[WAITING] Phone found but not authorized \u2014 tap 'Allow' on the phone screen."_s;
const QString UNPLUGGED_LINE = u"[INFO] Phone unplugged."_s;
const QString LOGO_FILE = u"logo.png"_s;

// Panel placement shared by the guide and the device panel: 20 px each side, 10 above, 5 below.
constexpr int PANEL_H_PADDING = 20, PANEL_TOP_PADDING = 10, PANEL_BOTTOM_PADDING = 5;

// The logo as an icon, or a null icon when the file is missing, a folder, or not an image.
QIcon read_logo(const QString& path) {
    // The isFile() check turns away a missing path or a folder before any read; an unreadable file
    // gives a null image, which also ends in the null icon.
    if (!QFileInfo(path).isFile()) return {};
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

// m_bridge is built from m_folders after `folders` has been moved into it, which holds only
// because m_folders is declared before m_bridge in the class.
FonwickToolApp::FonwickToolApp(Settings settings, Folders folders, bridge::Limits limits,
                               QWidget* parent)
    : QWidget(parent),
      m_settings(std::move(settings)),
      m_folders(std::move(folders)),
      m_bridge(bridge::Bridge::in_app_dir(m_folders.program, limits)) {
    setObjectName(u"FonwickToolApp"_s);
    setProperty(theme::TOP_WINDOW, true);
    setWindowTitle(WINDOW_TITLE);
    resize(WINDOW_WIDTH, WINDOW_HEIGHT);

    // One column; the panel row and the log row share extra height equally.
    auto* rows = new WeightedRows(this);
    rows->setContentsMargins(0, 0, 0, 0);
    // The window has no size limit: the rows' minimum must not become the window's.
    rows->setSizeConstraint(QLayout::SetNoConstraint);
    // Weight 0 keeps the header at its own height.
    rows->add_row(build_header(), 0);
    rows->add_row(build_panel_row(), 1);
    rows->add_row(build_log_row(), 1);

    // This has to follow the row building: the device_line connection below needs m_device, which
    // build_panel_row() sets.
    m_detection = new Detection(m_bridge, m_settings.poll_interval, log_sink(), this);
    connect(m_detection, &Detection::connected, this, &FonwickToolApp::on_connected);
    connect(m_detection, &Detection::unauthorized, this, &FonwickToolApp::on_unauthorized);
    connect(m_detection, &Detection::disconnected, this, &FonwickToolApp::on_disconnected);
    connect(m_detection, &Detection::device_line, m_device, &DevicePanel::set_device_line);
    // Each click starts a new scan with the scan button, the bridge and the per-user folder; its
    // results arrive in show_smart_app_list().
    connect(m_device, &DevicePanel::scan_requested, this, [this] {
        start_smart_scan(
            m_device->scan_button(), m_bridge, m_folders.user_data, log_sink(),
            [this](const QList<ScanResult>& results) { show_smart_app_list(results); });
    });
    connect(m_device, &DevicePanel::bloatware_requested, this, [this] {
        start_bloatware_finder(
            m_device->bloatware_button(), m_bridge, log_sink(),
            [this](const QList<BloatwareEntry>& found) { show_bloatware_list(found); });
    });

    log(CHECKING_DRIVERS);
    // The detection's poll loop is only started from this callback, not directly here.
    bridge::ensure_bridge(m_bridge, m_settings, log_sink(), [this] { m_detection->start(); });

    show();
    // The icon is looked up after show(); a missing or unreadable logo keeps the default window
    // icon.
    const QIcon logo = read_logo(QDir(m_folders.program).filePath(LOGO_FILE));
    if (!logo.isNull()) setWindowIcon(logo);
}

QWidget* FonwickToolApp::build_header() {
    // Title at the left, badge pushed to the right edge.
    QFrame* header = make_frame(this, u"header"_s, {.fill = u"#161b2e"_s, .corner_radius = 0});
    auto* line = new QHBoxLayout(header);
    line->setContentsMargins(0, 12, 0, 12);
    line->setSpacing(0);
    QLabel* title = make_label(header, u"title"_s, TITLE_TEXT, {}, theme_font(16, true));
    m_badge = new StatusBadge(header);
    // The stretch pushes the badge to the right edge; the spacings keep 20 px at each edge and at
    // least 40 px between title and badge.
    line->addSpacing(20);
    line->addWidget(title);
    line->addSpacing(20);
    line->addStretch(1);
    line->addSpacing(20);
    line->addWidget(m_badge);
    line->addSpacing(20);
    return header;
}

QWidget* FonwickToolApp::build_panel_row() {
    // Holds exactly one of the two panels, with the padding both share; the guide shows first.
    auto* row = new QWidget(this);
    row->setObjectName(u"panel_row"_s);
    auto* box = new QVBoxLayout(row);
    box->setContentsMargins(PANEL_H_PADDING, PANEL_TOP_PADDING, PANEL_H_PADDING,
                            PANEL_BOTTOM_PADDING);
    box->setSpacing(0);
    m_guide = new GuidePanel(row);
    box->addWidget(m_guide);
    m_device = new DevicePanel(row);
    box->addWidget(m_device);
    // Only the guide shows until on_connected() swaps the panels.
    m_device->hide();
    return row;
}

QWidget* FonwickToolApp::build_log_row() {
    auto* row = new QWidget(this);
    row->setObjectName(u"log_row"_s);
    auto* box = new QVBoxLayout(row);
    box->setContentsMargins(20, 5, 20, 15);
    m_log_view = new ActivityLogView(row);
    box->addWidget(m_log_view);
    return row;
}

void FonwickToolApp::log(const QString& message) {
    // Always queued, also on the UI thread: a UI step's line shows once that step has returned.
    post_to_ui(this, [this, message] { m_log_view->append_line(message); });
}

LogSink FonwickToolApp::log_sink() {
    return [this](const QString& message) { log(message); };
}

bool FonwickToolApp::detecting() const {
    return m_detection->running();
}

void FonwickToolApp::on_connected() {
    m_badge->set_state(StatusBadge::State::connected);
    show_panel(m_device);
    log(CONNECTED_LINE);
}

void FonwickToolApp::on_unauthorized() {
    // The panel row stays as it is: an unauthorized phone changes only the badge and the log.
    m_badge->set_state(StatusBadge::State::unauthorized);
    log(WAITING_LINE);
}

void FonwickToolApp::on_disconnected() {
    m_badge->set_state(StatusBadge::State::disconnected);
    show_panel(m_guide);
    log(UNPLUGGED_LINE);
}

void FonwickToolApp::show_panel(QWidget* panel) {
    // The other panel is chosen by comparing with m_guide, so show_panel() is meant for these two
    // panels only.
    QWidget* other = panel == m_guide ? static_cast<QWidget*>(m_device) : m_guide;
    other->hide();
    panel->show();
}

IconConfig FonwickToolApp::icon_config() const {
    // Built afresh from the settings and folders each time a result window opens.
    IconConfig config;
    config.app_dir = m_folders.program;
    config.data_dir = m_folders.user_data;
    config.default_url = m_settings.default_url;
    config.store_url = m_settings.store_url;
    config.ca_file = m_settings.ca_file;
    return config;
}

SmartAppListWindow* FonwickToolApp::show_smart_app_list(const QList<ScanResult>& results) {
    auto* window = new SmartAppListWindow(this, results, icon_config());
    // Each window's buttons act on that window's own ticks, also while a newer one is open.
    connect(window, &SmartAppListWindow::uninstall_requested, this,
            [this, window] { uninstall_ticked(window, window->ticked(), m_bridge, log_sink()); });
    connect(window, &SmartAppListWindow::autostart_block_requested, this, [this, window] {
        block_autostart_of_ticked(window, window->ticked(), m_bridge, m_folders.user_data,
                                  log_sink());
    });
    window->show();
    return window;
}

BloatwareListWindow* FonwickToolApp::show_bloatware_list(const QList<BloatwareEntry>& found) {
    auto* window = new BloatwareListWindow(this, found, icon_config());
    connect(window, &BloatwareListWindow::uninstall_requested, this,
            [this, window] { uninstall_ticked(window, window->ticked(), m_bridge, log_sink()); });
    window->show();
    return window;
}

void FonwickToolApp::on_close() {
    m_detection->stop();
    QCoreApplication::quit();
}

void FonwickToolApp::closeEvent(QCloseEvent* event) {
    // The window stays alive: the event loop returns and the process ends right after.
    event->ignore();
    on_close();
}

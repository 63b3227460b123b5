// The main window: composes the header, the two panels and the log, and connects the jobs to them.
#pragma once

#include <QString>
#include <QWidget>

#include "apps/bloatware.h"
#include "apps/smart_scan.h"
#include "bridge/bridge.h"
#include "icons/icon_source.h"
#include "platform/folders.h"
#include "platform/log_sink.h"
#include "platform/settings.h"

class ActivityLogView;
class BloatwareListWindow;
class Detection;
class DevicePanel;
class GuidePanel;
class QCloseEvent;
class SmartAppListWindow;
class StatusBadge;

class FonwickToolApp : public QWidget {
    Q_OBJECT

  public:
    // Builds and shows the window, checks the bridge and starts the phone detection once the
    // bridge is ready. The bridge is the one in the program folder of `folders`, with `limits`;
    // the jobs and the result windows' icons use the per-user folder of `folders`.
    FonwickToolApp(Settings settings, Folders folders, bridge::Limits limits = {},
                   QWidget* parent = nullptr);

    // Appends `message` and a newline to the activity log. Any thread; never waits for the line.
    void log(const QString& message);
    // log() as a value for jobs.
    LogSink log_sink();

    const Settings& settings() const { return m_settings; }
    const Folders& folders() const { return m_folders; }
    // Whether the detection's poll loop runs (or is about to end after its current poll).
    bool detecting() const;

    // Open the result window of a smart scan or of the bloatware finder, with its buttons
    // connected. The scans call them; nothing else needs to. UI thread only.
    SmartAppListWindow* show_smart_app_list(const QList<ScanResult>& results);
    BloatwareListWindow* show_bloatware_list(const QList<BloatwareEntry>& found);

  protected:
    // The close request ends the event loop; the window itself stays alive.
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* build_header();
    QWidget* build_panel_row();
    QWidget* build_log_row();
    void on_connected();
    void on_unauthorized();
    void on_disconnected();
    void on_close();
    // Shows `panel` in the panel row and hides the other one.
    void show_panel(QWidget* panel);
    // Where the rows of a result window get their icons, from the settings and folders.
    IconConfig icon_config() const;

    const Settings m_settings;
    const Folders m_folders;
    const bridge::Bridge m_bridge;
    StatusBadge* m_badge = nullptr;
    GuidePanel* m_guide = nullptr;
    DevicePanel* m_device = nullptr;
    ActivityLogView* m_log_view = nullptr;
    Detection* m_detection = nullptr;
};

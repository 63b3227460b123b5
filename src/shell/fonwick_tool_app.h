// The main window: holds the program's state and every operation on the phone, as its methods.
#pragma once

#include <QIcon>
#include <QSet>
#include <QString>
#include <QWidget>

#include <atomic>

#include "shell/settings.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QCloseEvent;

inline constexpr const char* WINDOW_TITLE = "Quorvel Fonwick Tool v3.0";
inline constexpr int WINDOW_WIDTH = 780;
inline constexpr int WINDOW_HEIGHT = 600;
// The two job buttons' texts while no job runs; shared by the layout and the jobs.
inline constexpr const char* SCAN_BUTTON_TEXT = "  Smart Scan \u2014 Detect Threats  ";
inline constexpr const char* BLOATWARE_BUTTON_TEXT = "  Remove Pre-installed Bloatware  ";

class FonwickToolApp : public QWidget {
    Q_OBJECT

  public:
    // Builds, lays out and shows the window (the bring-up is the last step of construction).
    explicit FonwickToolApp(Settings settings, QWidget* parent = nullptr);

    // Appends `message` and a newline to the activity log. Any thread; never waits for the line.
    void log(const QString& message);

    const Settings& settings() const { return settings_; }

    // --- shell ---
    void _bring_up();
    void _on_close();
    void _build_main_ui();

    // --- device link ---
    void _ensure_adb();
    void _download_adb();
    void _start_detection();
    void _detect_loop();
    void _on_connected(const QString& adb);
    void _on_unauthorized();
    void _on_disconnected();
    void _read_info(const QString& adb);

    // --- scanning ---
    void _scan_bloatware();
    void _fetch_bloatware();
    void _smart_scan();
    void _fetch_and_analyze_apps();

    // --- blocked auto-start list ---
    QSet<QString> _load_disabled_autostart();
    void _save_disabled_autostart(const QString& pkg);

    // Polled by the detection thread before each poll; cleared by _on_close.
    std::atomic<bool> _detecting{false};
    // The one remembered link state; touched by the detection thread only.
    bool _device_connected = false;

    // Widgets of the main layout; alive for the whole run.
    QLabel* lbl_badge = nullptr;
    QFrame* guide_frame = nullptr;
    QFrame* device_frame = nullptr;
    QLabel* lbl_device_info = nullptr;
    QPushButton* btn_scan = nullptr;
    QPushButton* btn_bloatware = nullptr;
    QPlainTextEdit* log_textbox = nullptr;

    QIcon _logo_icon;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void _insert(const QString& message);
    // Puts `panel` into the panel row with the placement both panels share.
    void show_panel(QFrame* panel);

    Settings settings_;
};

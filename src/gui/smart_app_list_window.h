// The window in which the user reviews a smart scan's rated apps and picks what to act on.
#pragma once

#include <QList>

#include "apps/smart_scan.h"
#include "gui/result_window.h"
#include "icons/icon_source.h"

class SmartAppListWindow : public ResultWindow {
    Q_OBJECT

  public:
    // Builds the window over `main_window` with one row per result, high-risk rows ticked, and
    // starts the rows' icon look-ups. Blocks while the placeholder is made. UI thread only.
    SmartAppListWindow(QWidget* main_window, const QList<ScanResult>& results,
                       const IconConfig& icons);

  signals:
    // At most one of the two, once: the first press disables both buttons.
    void uninstall_requested();
    void autostart_block_requested();

  private:
    // The count chips beneath the heading, one per section, also for a count of 0.
    void add_chips(const QList<ScanResult>& results);
    // The list: each section that has results, its band and then its rows.
    void add_sections(const QList<ScanResult>& results, const IconConfig& icons);
    void add_buttons();
};

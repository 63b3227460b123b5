// The window in which the user reviews a smart scan's rated apps and picks what to act on.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "apps/smart_scan.h"
#include "gui/result_rows.h"
#include "icons/icon_source.h"

class SmartAppListWindow : public QWidget {
    Q_OBJECT

  public:
    // Builds the window over `main_window` with one row per result, HIGH rows ticked, and starts
    // the rows' icon look-ups. Blocks while the placeholder is made. UI thread only.
    SmartAppListWindow(QWidget* main_window, const QList<ScanResult>& results,
                       const IconConfig& icons);

    // The ticked package names, top to bottom, each once.
    QStringList ticked() const;

  signals:
    // At most one of the two, once: the first press disables both buttons.
    void uninstall_requested();
    void autostart_block_requested();

  private:
    QList<RowBox> m_rows;
};

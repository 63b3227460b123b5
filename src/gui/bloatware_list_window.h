// The window that lists the removable pre-installed apps one bloatware scan found.
#pragma once

#include <QList>

#include "apps/bloatware.h"
#include "gui/result_window.h"
#include "icons/icon_source.h"

class BloatwareListWindow : public ResultWindow {
    Q_OBJECT

  public:
    // Builds the window over `main_window` with one unticked row per entry, in the order given,
    // and starts the rows' icon look-ups. Blocks while the placeholder is made. UI thread only.
    BloatwareListWindow(QWidget* main_window, const QList<BloatwareEntry>& found,
                        const IconConfig& icons);

  signals:
    // Once: the first press disables the button.
    void uninstall_requested();

  private:
    void add_count_text(qsizetype count);
    void add_rows(const QList<BloatwareEntry>& found, const IconConfig& icons);
    void add_button();
};

// The window that lists the removable pre-installed apps one bloatware scan found.
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "apps/bloatware.h"
#include "gui/result_rows.h"
#include "icons/icon_source.h"

class BloatwareListWindow : public QWidget {
    Q_OBJECT

  public:
    // Builds the window over `main_window` with one unticked row per entry, in the order given,
    // and starts the rows' icon look-ups. Blocks while the placeholder is made. UI thread only.
    BloatwareListWindow(QWidget* main_window, const QList<BloatwareEntry>& found,
                        const IconConfig& icons);

    // The ticked package names, top to bottom, each once.
    QStringList ticked() const;

  signals:
    // Once: the first press disables the button.
    void uninstall_requested();

  private:
    QList<RowBox> m_rows;
};

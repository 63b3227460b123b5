// The device panel, shown while a phone is connected: its device line and the two job buttons.
#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;

// The two job buttons' texts while no job runs; a job's end shows them again.
extern const QString SCAN_BUTTON_TEXT;
extern const QString BLOATWARE_BUTTON_TEXT;

class DevicePanel : public QFrame {
    Q_OBJECT

  public:
    // Found by its object name "device_frame"; its parts are "lbl_device_info", "btn_scan" and
    // "btn_bloatware".
    explicit DevicePanel(QWidget* parent);

    QPushButton* scan_button() const { return m_scan; }
    QPushButton* bloatware_button() const { return m_bloatware; }

    // Shows the connected phone's line, in green.
    void set_device_line(const QString& info);

  signals:
    void scan_requested();
    void bloatware_requested();

  private:
    QLabel* m_device_info = nullptr;
    QPushButton* m_scan = nullptr;
    QPushButton* m_bloatware = nullptr;
};

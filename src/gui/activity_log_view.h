// The activity log: a read-only text box in its frame, appended to one line at a time.
#pragma once

#include <QFrame>

class QPlainTextEdit;

class ActivityLogView : public QFrame {
    Q_OBJECT

  public:
    // Found by its object name "log_frame"; the text box inside is "log_textbox".
    explicit ActivityLogView(QWidget* parent);

    // Appends `message` and a newline and scrolls to the end. UI thread only: others go through
    // the main window's log().
    void append_line(const QString& message);

  private:
    QPlainTextEdit* m_text = nullptr;
};

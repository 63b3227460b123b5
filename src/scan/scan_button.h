// The busy look of the two scan buttons and its undoing from a worker.
#pragma once

#include <QString>

class QPushButton;

// Disables `button` and shows the scanning text; `idle_text` keeps the text it had, which is the
// text it was made with, since a disabled button cannot start a second job. UI thread only.
void show_button_busy(QPushButton* button, QString& idle_text);

// Hands the restore of `button` (enabled, `idle_text` again) to the UI thread. Any thread; the
// text is read on the UI thread, which alone writes it.
void post_button_restore(QPushButton* button, const QString& idle_text);

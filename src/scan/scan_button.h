// The busy look of the two scan buttons and its undoing from a worker.
#pragma once

class QPushButton;

// Disables `button` and shows the scanning text. UI thread only.
void show_button_busy(QPushButton* button);

// Hands the restore of `button` (enabled, showing `idle_text` again) to the UI thread. Any thread.
void post_button_restore(QPushButton* button, const char* idle_text);

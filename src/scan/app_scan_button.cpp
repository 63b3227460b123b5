/*
 * Sets a scan button busy and, from any thread, queues its return to idle.
 */
#include <QPushButton>

#include "scan/scan_button.h"
#include "shell/ui_post.h"

namespace {
constexpr const char* SCANNING_BUTTON_TEXT = "  Scanning...  ";
}

void show_button_busy(QPushButton* button) {
    button->setEnabled(false);
    button->setText(QString::fromLatin1(SCANNING_BUTTON_TEXT));
}

void post_button_restore(QPushButton* button, const char* idle_text) {
    // Only the pointer to idle_text is captured, so the text must outlive the queued call.
    post_to_ui(button, [button, idle_text] {
        button->setEnabled(true);
        button->setText(QString::fromUtf8(idle_text));
    });
}

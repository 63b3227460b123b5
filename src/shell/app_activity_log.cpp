#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "shell/fonwick_tool_app.h"
#include "shell/ui_post.h"

void FonwickToolApp::log(const QString& message) {
    // Always queued, also on the UI thread: a UI step's line shows once that step has returned.
    post_to_ui(this, [this, message] { _insert(message); });
}

void FonwickToolApp::_insert(const QString& message) {
    // The box is read-only for the user; appending through a cursor still works.
    QTextCursor end(log_textbox->document());
    end.movePosition(QTextCursor::End);
    end.insertText(message + u'\n');
    QScrollBar* bar = log_textbox->verticalScrollBar();
    bar->setValue(bar->maximum());
}

#include "gui/activity_log_view.h"

#include <QGridLayout>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

#include "gui/look.h"
#include "gui/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The box asks for 160 px of height, as a wish: the window's rows may give it less or more.
class LogTextBox : public QPlainTextEdit {
  public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), 160}; }
    QSize minimumSizeHint() const override {
        return {QPlainTextEdit::minimumSizeHint().width(), 0};
    }
};

}  // namespace

ActivityLogView::ActivityLogView(QWidget* parent) : QFrame(parent) {
    setObjectName(u"log_frame"_s);
    configure_frame(this, {});
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(0, 1);
    m_text = new LogTextBox(this);
    m_text->setObjectName(u"log_textbox"_s);
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setFont(monospace_font(12));
    // Long lines break at any character, as in a terminal.
    m_text->setWordWrapMode(QTextOption::WrapAnywhere);
    grid->addWidget(m_text, 0, 0);
}

void ActivityLogView::append_line(const QString& message) {
    // The box is read-only for the user; appending through a cursor still works.
    QTextCursor end(m_text->document());
    end.movePosition(QTextCursor::End);
    end.insertText(message + u'\n');
    QScrollBar* bar = m_text->verticalScrollBar();
    bar->setValue(bar->maximum());
}

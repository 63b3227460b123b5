#include "gui/result_window.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/look.h"
#include "gui/theme.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The style's standard window icon, so a result window does not take on the main window's logo
// (a window without an icon of its own shows its parent's).
QIcon standard_window_icon() {
    QIcon icon = QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton);
    if (icon.isNull()) {
        QPixmap empty(16, 16);
        empty.fill(Qt::transparent);
        icon = QIcon(empty);
    }
    return icon;
}

}  // namespace

ResultWindow::ResultWindow(QWidget* main_window, const Frame& frame)
    : QWidget(main_window, Qt::Window) {
    setObjectName(frame.name);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty(theme::TOP_WINDOW, true);
    setWindowTitle(frame.title);
    setWindowIcon(standard_window_icon());
    resize(frame.size);
    // Set once for the window: a style sheet per row would make thousands of rows slow to build.
    setStyleSheet(rows_style_sheet());

    // The heading: 15 px bold, centered, 15 px above and 3 px below.
    m_column = column_of(this);
    auto* heading = new QLabel(frame.heading, this);
    heading->setObjectName(u"heading"_s);
    heading->setFont(theme_font(15, true));
    add_centered(m_column, heading, 15, 3);
}

QVBoxLayout* ResultWindow::column() const {
    return m_column;
}

ResultList& ResultWindow::start_list(const IconConfig& icons) {
    return m_list.emplace(this, m_column, icons);
}

void ResultWindow::on_press_once(QPushButton* button, std::function<void()> act) {
    m_actions.append(button);
    // A disabled button takes no further click, from the mouse or from click().
    connect(button, &QPushButton::clicked, button, [this, act = std::move(act)] {
        for (QPushButton* b : m_actions) b->setEnabled(false);
        act();
    });
}

QStringList ResultWindow::ticked() const {
    return m_list ? m_list->ticked() : QStringList();
}

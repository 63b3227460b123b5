// The frame both result windows share: the window itself, its heading, its list of rows and the
// rule that its buttons act once.
#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "gui/result_rows.h"
#include "icons/icon_source.h"

class QPushButton;
class QVBoxLayout;

class ResultWindow : public QWidget {
    Q_OBJECT

  public:
    // The ticked package names, top to bottom, each once.
    QStringList ticked() const;

  protected:
    // What sets one result window apart from the other before its own widgets.
    struct Frame {
        QString name;  // the window's object name
        QString title;
        QSize size;
        QString heading;
    };

    // Makes the window its own top-level window over `main_window`, above the others and deleted
    // on close, with the style's standard window icon rather than the main window's logo, and puts
    // the heading at the top of its column.
    ResultWindow(QWidget* main_window, const Frame& frame);

    // The window's column, below which the window's own widgets go, top to bottom.
    QVBoxLayout* column() const;

    // Begins the list below what the column holds so far. Makes the placeholder; may block on its
    // download. Once per window; ticked() reads the rows added to it.
    ResultList& start_list(const IconConfig& icons);

    // Runs `act` when `button` is pressed, after disabling every button given here, `button`
    // among them, so that the window acts once: a window-system double click delivers both
    // clicks before the window, deleted later, is gone.
    void on_press_once(QPushButton* button, std::function<void()> act);

  private:
    QVBoxLayout* m_column = nullptr;
    std::optional<ResultList> m_list;
    QList<QPushButton*> m_actions;
};

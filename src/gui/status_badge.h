// The badge at the right of the header: what the program knows of the phone, as text and color.
#pragma once

#include <QLabel>

class StatusBadge : public QLabel {
    Q_OBJECT

  public:
    enum class State { searching, connected, unauthorized, disconnected };

    // Starts as searching; found by its object name "lbl_badge".
    explicit StatusBadge(QWidget* parent);

    void set_state(State state);
};

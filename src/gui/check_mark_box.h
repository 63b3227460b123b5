// The check box of a result row, which draws its own check mark.
#pragma once

#include <QCheckBox>

class QPaintEvent;

// A check box whose ticked box shows a check mark over the style sheet's filled box.
class CheckMarkBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

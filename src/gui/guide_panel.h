// The guide panel, shown while no phone is connected: how to connect one, in six steps.
#pragma once

#include <QFrame>

class GuidePanel : public QFrame {
    Q_OBJECT

  public:
    // Found by its object name "guide_frame".
    explicit GuidePanel(QWidget* parent);
};

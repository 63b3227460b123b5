#include "gui/check_mark_box.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QStyle>
#include <QStyleOptionButton>

#include "gui/theme.h"

void CheckMarkBox::paintEvent(QPaintEvent* event) {
    QCheckBox::paintEvent(event);
    if (!isChecked()) return;
    // The style sheet fills the ticked box but has no mark of its own; draw it over the box.
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRectF box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(theme::CHECK_MARK), qMax(2.0, box.width() / 8.0), Qt::SolidLine, Qt::RoundCap,
             Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath mark;
    mark.moveTo(box.left() + box.width() * 0.28, box.top() + box.height() * 0.52);
    mark.lineTo(box.left() + box.width() * 0.44, box.top() + box.height() * 0.68);
    mark.lineTo(box.left() + box.width() * 0.73, box.top() + box.height() * 0.34);
    painter.drawPath(mark);
}

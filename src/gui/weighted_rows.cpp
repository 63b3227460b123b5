/*
 * Arranges widgets in one column where each visible row keeps its natural height, and the height
 * left over (or missing) is split among the weighted rows by weight. add_row wraps a widget in an
 * item that the layout deletes when it is destroyed. setGeometry skips empty rows just as the size
 * hints do, so hidden rows take no room.
 */
#include "gui/weighted_rows.h"

#include <QWidget>

WeightedRows::~WeightedRows() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void WeightedRows::add_row(QWidget* widget, int weight) {
    // Reparents the widget to the layout's parent widget before it joins the rows.
    addChildWidget(widget);
    m_rows.append({new QWidgetItem(widget), weight});
    invalidate();
}

QSize WeightedRows::stacked(QSize (QLayoutItem::*size)() const) const {
    QSize total;
    for (const Row& r : m_rows) {
        if (r.item->isEmpty()) continue;
        const QSize s = (r.item->*size)();
        total = QSize(std::max(total.width(), s.width()), total.height() + s.height());
    }
    return total;
}

QSize WeightedRows::sizeHint() const {
    return stacked(&QLayoutItem::sizeHint);
}

QSize WeightedRows::minimumSize() const {
    return stacked(&QLayoutItem::minimumSize);
}

void WeightedRows::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    int natural = 0, weights = 0;
    for (const Row& r : m_rows) {
        if (r.item->isEmpty()) continue;
        natural += r.item->sizeHint().height();
        weights += r.weight;
    }
    const int extra = rect.height() - natural;
    int y = rect.y(), given = 0, weight_seen = 0;
    for (const Row& r : m_rows) {
        if (r.item->isEmpty()) continue;
        int h = r.item->sizeHint().height();
        if (weights > 0 && r.weight > 0) {
            // Hand out the extra by cumulative shares so rounding never loses a pixel.
            weight_seen += r.weight;
            // Example: with 10 spare pixels and weights 1 and 2, the first row gets 10·1/3 − 0 = 3
            // and the second 10·3/3 − 3 = 7, so the shares sum to exactly 10. A negative extra
            // shrinks rows, but never below their minimum height.
            const int share = extra * weight_seen / weights - given;
            given += share;
            h = std::max(h + share, r.item->minimumSize().height());
        }
        r.item->setGeometry(QRect(rect.x(), y, rect.width(), h));
        y += h;
    }
}

QLayoutItem* WeightedRows::itemAt(int index) const {
    return index >= 0 && index < m_rows.size() ? m_rows.at(index).item : nullptr;
}

QLayoutItem* WeightedRows::takeAt(int index) {
    if (index < 0 || index >= m_rows.size()) return nullptr;
    return m_rows.takeAt(index).item;
}

// A column of rows that each keep their natural height and share the height left over by weight.
#pragma once

#include <QLayout>
#include <QList>

// Qt's stretch factors divide the whole height; the window's rows instead keep their natural
// height and split only what is left over (or missing) by their weights, so two weighted rows
// grow by equal amounts when the window is made taller.
class WeightedRows : public QLayout {
  public:
    explicit WeightedRows(QWidget* parent) : QLayout(parent) {}
    ~WeightedRows() override;

    void add_row(QWidget* widget, int weight);

    void addItem(QLayoutItem* item) override { m_rows.append({item, 0}); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override { return static_cast<int>(m_rows.size()); }
    Qt::Orientations expandingDirections() const override { return Qt::Vertical | Qt::Horizontal; }

  private:
    // The rows' sizes of one kind, stacked: widest width, summed heights.
    QSize stacked(QSize (QLayoutItem::*size)() const) const;

    struct Row {
        QLayoutItem* item;
        int weight;
    };
    QList<Row> m_rows;
};

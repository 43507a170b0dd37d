#include "qvx/h/table_items.h"

#include <gtest/gtest.h>

#include <memory>

#include "../tests/library/qstring_printing.h"

namespace {

// A cell that holds one number, and the header of its column.
class NumberItem : public QVX_H_TwItem {
  public:
    using QVX_H_TwItem::QVX_H_TwItem;
    void readXmlString(const QString& text) override { setText(text); }
    QString writeXmlString() override { return text(); }
};

class NumberHeader : public QVX_H_TwHeaderItem {
  public:
    using QVX_H_TwHeaderItem::QVX_H_TwHeaderItem;
    bool isColumnEnabled() override { return true; }
    QVX_H_TwItem* createEmptyItem() override { return new NumberItem(QString("0")); }
};

}  // namespace

TEST(TableItems, CellsKeepTheirStateAsTextAndHeadersMakeTheirCells) {
    NumberHeader header(7, "Span", "Length of the span", Qt::AlignRight);
    EXPECT_EQ(header.getId(), 7);
    EXPECT_EQ(header.toolTip(), "Length of the span");
    const std::unique_ptr<QVX_H_TwItem> cell(header.createEmptyItem());
    EXPECT_EQ(cell->type(), 0);
    EXPECT_EQ(cell->writeXmlString(), "0");

    cell->readXmlString("2.5");
    const NumberItem copy(static_cast<const NumberItem&>(*cell));
    EXPECT_EQ(copy.text(), "2.5");
    const NumberHeader copiedHeader(header);
    EXPECT_EQ(copiedHeader.getId(), 7);
}

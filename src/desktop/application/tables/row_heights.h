#pragma once
// The measured content height of each row of a table, kept until something that sizes the row changes, so that a
// header sizing its rows to their contents measures only the rows that came or changed since it last did.

#include <QAbstractItemDelegate>
#include <QFont>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QStyle;

/// What sizes every row of a table beside its cells; the heights kept hold while it stays the same. A delegate kept
/// reads as null once deleted, so that one made later at its place in memory counts as another.
struct RowMeasure {
    using Delegate = QPointer<const QAbstractItemDelegate>;

    bool word_wrap = true;
    bool grid = true;
    Delegate delegate;
    /// The delegate of each column, null where the column has none of its own.
    std::vector<Delegate> column_delegates;
    QSize icon_size;
    QFont font;
    const QStyle* style = nullptr;
    QString style_sheet;
    QString application_style_sheet;

    bool operator==(const RowMeasure& other) const;
    bool operator!=(const RowMeasure& other) const { return !(*this == other); }
};

class RowHeights {
  public:
    /// The height of `row` of a table of `rows` rows: the one kept, else `measure(row)`, then kept. Where the rows
    /// kept are not the table's (a change of the rows not yet heard of), measures without keeping.
    int height(int row, int rows, const std::function<int(int)>& measure);

    /// Forgets the rows `first` to `last`, whose contents changed.
    void forget(int first, int last);
    /// The rows `first` to `last` came (went), leaving the table `rows` rows. The rows kept move with their rows;
    /// where the rows kept do not add up to that, every row is forgotten.
    void inserted(int first, int last, int rows);
    void removed(int first, int last, int rows);
    /// Forgets every row, for `rows` rows: their order, the columns, the font or the style changed.
    void forget_all(int rows);

  private:
    std::vector<std::optional<int>> heights_;
};

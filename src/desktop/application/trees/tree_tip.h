#pragma once
// The tip window of the library's trees, which shows the whole text of an item that the tree cuts off at its
// right edge, at the place of the cut text. It hides once the mouse has been over it and then leaves it, clicks
// or types.

#include <QSize>
#include <QTextDocument>
#include <QWidget>

class QTreeView;

class TreeTip : public QWidget {
    Q_OBJECT

  public:
    /// A tip window owned by `view`; it watches the application's events to hide itself.
    explicit TreeTip(QWidget* view, Qt::WindowFlags flags = Qt::ToolTip);

    QSize sizeHint() const override;

    /// Shows `html` with the tip's top left at `position` (global coordinates), moved back onto the screen where
    /// it would reach past its edge; a text wider than the screen wraps at the screen's width.
    void showText(const QString& html, const QPoint& position);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QSize size_;
    QTextDocument document_;
};

/// What the tip of the item under the cursor shows, and where: the item's visual rectangle (viewport
/// coordinates), the width its icon takes before the text (-1 without icon) and its text, shown as it stands.
struct TreeTipItem {
    QRect rect;
    int icon_width = -1;
    QString text;
};

/// Shows `item`'s tip when the cursor (global coordinates) is over its text and the text runs past `room`
/// pixels from the view's left edge, less a margin of 8.
void offerTreeTip(TreeTip& tip, const QTreeView& view, const TreeTipItem& item, int room, const QPoint& cursor);

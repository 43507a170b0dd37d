#pragma once

// Layouters: small strategies that place the widgets of a compound control in a Qt layout that they make
// on the control's parent. The control calls onCreate once, onAdd for each widget, then onFinish.

#include <QString>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class QWidget;
class QVX_QT_GridLayout;

namespace qvx::qt {

/// Which way a row of parts grows: `Horizontal` puts them side by side, anything else stacks them.
enum ExpandDirection {
    Vertical = 0,
    Horizontal = 1,
};

/// Where the widgets of a control go. The layout that `onCreate` makes belongs to the parent widget;
/// destroying a layouter leaves it and the widgets in place. A layouter serves one parent. Calls before
/// `onCreate` report an assertion and do nothing.
struct ILayouter {
    virtual ~ILayouter() = 0;
    /// Makes the layout on `parent`.
    virtual void onCreate(QWidget* parent) = 0;
    /// Places one widget.
    virtual void onAdd(QWidget* widget) = 0;
    /// Called once after the last widget; does nothing unless a layouter says otherwise.
    virtual void onFinish();
};

/// A row (or column) with margin 4 and no spacing; `onFinish` adds a stretch, so the widgets keep their size
/// and gather at the start.
class HBoxLayouter : public ILayouter {
  public:
    void onCreate(QWidget* parent) override;
    void onAdd(QWidget* widget) override;
    void onFinish() override;
    QHBoxLayout* layout() const { return boxLayout; }

  private:
    QHBoxLayout* boxLayout = nullptr;
};

class VBoxLayouter : public ILayouter {
  public:
    void onCreate(QWidget* parent) override;
    void onAdd(QWidget* widget) override;
    void onFinish() override;
    QVBoxLayout* layout() const { return boxLayout; }

  private:
    QVBoxLayout* boxLayout = nullptr;
};

/// A grid (margin 7, spacing 5) filled from a running cell: each widget moves it `cellSkip + 1` cells down
/// (`Vertical`) or right (any other direction). It never wraps by itself; `setPosition` moves it.
class GridLayouter : public ILayouter {
  public:
    explicit GridLayouter(ExpandDirection direction = Vertical);
    void onCreate(QWidget* parent) override;
    void onAdd(QWidget* widget) override;
    QGridLayout* layout() const { return gridLayout; }

    /// The cell of the next widget.
    void setPosition(int row, int column);
    void setCellSkip(int skip);

  private:
    QGridLayout* gridLayout = nullptr;
    ExpandDirection direction;
    int row = 0;
    int column = 0;
    int cellSkip = 0;
};

/// Two columns of labels and values. `onFinish` gives the extra width to the value column and the extra height to
/// the last row where one of its widgets grows in height without a largest height (a list, a text field), shown yet
/// or not, else to the space below it, so that the rows stay together at the top; on a grid that holds nothing it
/// does nothing.
class PropertyGridLayouter : public ILayouter {
  public:
    void onCreate(QWidget* parent) override;
    /// The widget in the value column of a row of its own, with nothing beside it.
    void onAdd(QWidget* widget) override;
    /// A label of `label` and the widget side by side in one row; the label is a child of the parent.
    void onAdd(QWidget* widget, const QString& label);
    void onFinish() override;
    QVX_QT_GridLayout* layout() const { return gridLayout; }

  private:
    void _add(QWidget* widget);

    QWidget* labelParent = nullptr;
    QVX_QT_GridLayout* gridLayout = nullptr;
    int row = 0;
    int column = 0;
};

}  // namespace qvx::qt

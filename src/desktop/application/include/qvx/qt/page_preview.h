#pragma once
// The small preview of the current page inside the print dialog and the margins editor: an empty sheet
// with the printable area dashed, and the view's page drawn on it. Each paint tells the view PageStart
// before and PageEnd after, as a print does around each sheet, so that a view that turns or changes the
// paper for a page shows it on that paper.

#include <QWidget>
#include <memory>

class QVX_QT_Printer;
class QVX_QT_PrintInfo;
class QVX_QT_View;

class QVX_QT_PagePreview : public QWidget {
    Q_OBJECT

  public:
    QVX_QT_PagePreview(QVX_QT_Printer* printer, QWidget* parent, const char* name);
    /// Tells a view that is still shown Finish.
    ~QVX_QT_PagePreview() override;

    /// Shows `view` when no view is shown: tells it Prepare, then, when it could, hands the current page
    /// and the printer's page range to the print dialog around the preview and tells it Start. A view that
    /// cannot prepare is not kept. A null view changes nothing.
    void setPreview(QVX_QT_View* view);
    /// Tells the view Finish and shows it again from the start, as after a change of the printer.
    void reset();
    /// Tells the view Finish and drops it.
    void endPreview();
    /// Percent; 100 fits the page into the widget.
    void setZoom(int percent);
    /// The border around the page, in pixels (10 when new).
    void setMargin(int border);
    QVX_QT_View* preview() const;
    QVX_QT_Printer* printer() const;
    QVX_QT_PrintInfo* info() const;
    /// The place of the page in `rect`: the page's shape fitted into `rect` less the border, centred.
    QRect getPageport(const QRect& rect) const;
    /// The paper's millimetres as pixels.
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

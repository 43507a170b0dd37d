#pragma once
// The parts of the full print preview: the area that shows one page, its tool bar and buttons.

#include <qvx/qt/print_info.h>

#include <QPointer>
#include <QToolButton>
#include <QWidget>

class QScrollBar;
class QVX_QT_Label;
class QVX_QT_Printer;
class QVX_QT_View;

/// Shows one page of the view at a zoom factor, scrolled by the two scroll bars. Tells the view Prepare and
/// Start at construction and Finish exactly once when the preview ends. A view that has gone is neither painted
/// nor told anything.
class PreviewWidgetView : public QWidget {
    Q_OBJECT

  public:
    PreviewWidgetView(QVX_QT_View* view, QVX_QT_Printer* printer, QVX_QT_Label* pageLabel, QWidget* parent);
    ~PreviewWidgetView() override;

    void setScrollBars(QScrollBar* vertical, QScrollBar* horizontal);
    /// Null once the view has gone.
    QVX_QT_View* view() const;
    QVX_QT_PrintInfo* info();
    int shownPage() const;
    /// Tells the view Finish unless it was told before.
    void endPreview();
    /// Where the page goes at the zoom factor, centred in the area.
    QRect pageRect() const;

  public slots:
    /// A page outside the printer's range is ignored.
    void slotSetPage(int page);
    void slotFirst();
    void slotPrev();
    void slotNext();
    void slotLast();
    /// Keeps the scroll positions in their relative place.
    void slotZoom(double factor);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void update_scroll_bar(QScrollBar* bar, int grown, int size);
    /// Hands the view `todo`.
    void tell(QVX_QT_PrintInfo::ToDo todo);

    QPointer<QVX_QT_View> view_;
    QVX_QT_Printer* printer_;
    QVX_QT_PrintInfo info_;
    bool finished_ = false;
    // The first page set is named whatever its number, 0 among them.
    bool page_shown_ = false;
    int page_ = 0;
    double zoom_ = 1.0;
    QVX_QT_Label* page_label_;
    QScrollBar* vertical_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
};

/// A tool bar that erases its background before it paints.
class PreviewToolBar : public QWidget {
  public:
    explicit PreviewToolBar(QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A tool button with its text beside its picture, never auto-raised.
class PreviewButton : public QToolButton {
  public:
    PreviewButton(const QIcon& icon, const QString& text, QWidget* toolBar);
};

#pragma once
// Printing a view, and the full print preview laid over the view's window with a tool bar to page, zoom,
// print and close.

#include <QWidget>
#include <memory>

class QVX_QT_Printer;
class QVX_QT_PrintInfo;
class QVX_QT_View;

class QVX_QT_PreviewWidget : public QWidget {
    Q_OBJECT

  public:
    /// Lays a preview of `view` over the window that shows it (the active window for a view that none shows; the
    /// main window in place of a floating dock) and makes it the application's active print preview. Nothing without a
    /// QVX_QT_Application or its printer; while a preview is shown, that one is brought forward instead. The preview
    /// closes when its view is deleted.
    static void startPreview(QVX_QT_View* view);
    /// Prints `view` on the application's printer, sheet by sheet with a progress dialog whose "Abort" ends
    /// the whole run and leaves no output. The view is told Prepare, Start, PageStart and PageEnd around
    /// each sheet, and Finish at the end (not when printing cannot begin). Copies are made by the printer
    /// where it can; for PDF output every copy is drawn.
    static void startPrint(QVX_QT_View* view);

    /// Clears the application's active print preview, where that is this one.
    ~QVX_QT_PreviewWidget() override;

    /// First and Previous are enabled above the printer's first page, Next and Last below its last.
    void setButtonsEnabled(int page, QVX_QT_PrintInfo* info);

    bool eventFilter(QObject* watched, QEvent* event) override;

  public slots:
    /// Hides the preview and deletes it from the event loop.
    void slotCloseWanted();
    /// Zooms to the percentage shown in the zoom box; the argument is not used.
    void slotZoom(int index);
    /// Closes the preview and prints the view: the view may print by itself when told PrintRequest.
    void slotPrint();

  protected:
    QVX_QT_PreviewWidget(QVX_QT_View* view, QVX_QT_Printer* printer);
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void build_tool_bar(QVX_QT_Printer* printer, QVX_QT_View* view);
    void build_area(QVX_QT_View* view, QVX_QT_Printer* printer);
    void close_later();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

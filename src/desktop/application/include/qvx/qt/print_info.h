#pragma once
// The state of one print run or preview, handed to a view's print operations: which step it is in, the
// page to draw and whether the pages go to the screen.

#include <qvx/qt/placed_file.h>

#include <QString>
#include <optional>

class QVX_QT_Printer;

class QVX_QT_PrintInfo {
  public:
    /// The step that a view is told about through preparePrint.
    enum ToDo {
        Prepare = 1,       ///< prepare the pages; a preview reads the page range and current page after it
        Start = 2,         ///< the run or preview starts; a preview paints while this is set
        Finish = 3,        ///< the run or preview ends: release what was prepared
        PrintRequest = 4,  ///< the preview's Print button: the view may print by itself and answer true
        PageStart = 5,     ///< the current page is about to be printed
        PageEnd = 6,       ///< the current page has been printed
    };

    QVX_QT_PrintInfo();
    QVX_QT_PrintInfo(const QVX_QT_PrintInfo&) = delete;
    QVX_QT_PrintInfo& operator=(const QVX_QT_PrintInfo&) = delete;
    ~QVX_QT_PrintInfo();

    /// Not owned; null when none was set.
    QVX_QT_Printer* printer() const;
    void setPrinter(QVX_QT_Printer* printer);
    ToDo todo() const;
    void setTodo(ToDo todo);
    int curPage() const;
    void setCurPage(int page);
    /// True when the pages go to a screen preview.
    bool preview() const;
    void setPreview(bool preview);
    /// Set by a view to end a print run early.
    bool finished() const;
    void setFinished(bool finished);
    /// Set by the print run once it is aborted, by the user or by a page that could not be drawn, before the
    /// view is told Finish: a view that writes its own output file then drops what it wrote.
    bool aborted() const;
    void setAborted(bool aborted);
    /// The view's own data; not owned.
    void* getData() const;
    void setData(void* data);
    /// Why the view could not prepare, set by it for the message of the print run that asked; empty when it gave
    /// no reason.
    const QString& failure() const;
    void setFailure(const QString& reason);
    /// The file that a view which writes its own output put in place, told by it at Finish, for the run to show;
    /// nothing where it wrote none (its output went down a pipe or into a device, or failed).
    const std::optional<QVX_QT_PlacedFile>& placedFile() const;
    void setPlacedFile(const std::optional<QVX_QT_PlacedFile>& file);

  private:
    QVX_QT_Printer* printer_ = nullptr;
    ToDo todo_ = Prepare;
    int current_page_ = 0;
    bool preview_ = false;
    bool finished_ = false;
    bool aborted_ = false;
    void* data_ = nullptr;
    QString failure_;
    std::optional<QVX_QT_PlacedFile> placed_file_;
};

/*
 * Carries the state of one print run between the code that drives it and the view: the driver
 * stores a step and a page, calls the view, then reads what it answered. Setters store values
 * unchecked and notify nobody.
 */
#include <qvx/qt/print_info.h>

QVX_QT_PrintInfo::QVX_QT_PrintInfo() = default;

QVX_QT_PrintInfo::~QVX_QT_PrintInfo() = default;

QVX_QT_Printer* QVX_QT_PrintInfo::printer() const {
    return printer_;
}

void QVX_QT_PrintInfo::setPrinter(QVX_QT_Printer* printer) {
    printer_ = printer;
}

QVX_QT_PrintInfo::ToDo QVX_QT_PrintInfo::todo() const {
    return todo_;
}

void QVX_QT_PrintInfo::setTodo(ToDo todo) {
    todo_ = todo;
}

int QVX_QT_PrintInfo::curPage() const {
    return current_page_;
}

void QVX_QT_PrintInfo::setCurPage(int page) {
    current_page_ = page;
}

bool QVX_QT_PrintInfo::preview() const {
    return preview_;
}

void QVX_QT_PrintInfo::setPreview(bool preview) {
    preview_ = preview;
}

bool QVX_QT_PrintInfo::aborted() const {
    return aborted_;
}

void QVX_QT_PrintInfo::setAborted(bool aborted) {
    aborted_ = aborted;
}

bool QVX_QT_PrintInfo::finished() const {
    return finished_;
}

// A print run clears this before each copy it draws and reads it after each sheet, so true ends
// the current copy only.
void QVX_QT_PrintInfo::setFinished(bool finished) {
    finished_ = finished;
}

void* QVX_QT_PrintInfo::getData() const {
    return data_;
}

void QVX_QT_PrintInfo::setData(void* data) {
    data_ = data;
}

const QString& QVX_QT_PrintInfo::failure() const {
    return failure_;
}

// A print run adds this text to its error message when the Prepare step answers false.
void QVX_QT_PrintInfo::setFailure(const QString& reason) {
    failure_ = reason;
}

const std::optional<QVX_QT_PlacedFile>& QVX_QT_PrintInfo::placedFile() const {
    return placed_file_;
}

// Without a value, a print run opens no RTF file at its end.
void QVX_QT_PrintInfo::setPlacedFile(const std::optional<QVX_QT_PlacedFile>& file) {
    placed_file_ = file;
}

/*
 * Shows one page of a view's print-out fitted into a widget, with the printable area marked by
 * dashed lines. The view is driven through one shared print info: setting a preview sends Prepare
 * and then Start, each paint puts the view's drawing between PageStart and PageEnd, and ending the
 * preview or destroying the widget sends Finish. The stored view pointer doubles as the sign that
 * a preview is running. Without a view the empty sheet is still painted.
 */
#include <qvx/qt/page_preview.h>
#include <qvx/qt/painter.h>
#include <qvx/qt/print_dialog.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/view.h>

#include <cmath>

namespace {

int rounded(double value) {
    return int(std::lround(value));
}

// The search starts at the parent, so the widget itself is never the answer. Null means that no
// print dialog surrounds it, and setPreview then skips the page fields.
QVX_QT_PrintDialog* print_dialog_around(QWidget* widget) {
    for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* dialog = qobject_cast<QVX_QT_PrintDialog*>(up)) {
            return dialog;
        }
    }
    return nullptr;
}

// The printable area within the paper, in device pixels, as the printer has it without full-page drawing.
struct Printable {
    QRect paper;
    QRect page;
};

Printable printable_of(QVX_QT_Printer& printer) {
    const bool full_page = printer.fullPage();
    // With full-page drawing on, QPrinter reports the whole paper as its page rectangle, which
    // would put the dashed lines on the paper's edge. The setting is therefore off for the reading
    // and put back after it.
    printer.setFullPage(false);
    Printable area{printer.paperRect(QPrinter::DevicePixel).toRect(), printer.pageRect(QPrinter::DevicePixel).toRect()};
    printer.setFullPage(full_page);
    return area;
}

}  // namespace

struct QVX_QT_PagePreview::Impl {
    int border = 10;
    int zoom = 100;
    QVX_QT_View* view = nullptr;
    QVX_QT_Printer* printer = nullptr;
    QVX_QT_PrintInfo info;

    // Needs a view: callers test the pointer or set it first. The answer matters for Prepare
    // alone.
    bool tell(QVX_QT_PrintInfo::ToDo todo) {
        info.setTodo(todo);
        return view->preparePrint(&info);
    }
};

QVX_QT_PagePreview::QVX_QT_PagePreview(QVX_QT_Printer* printer, QWidget* parent, const char* name)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(name);
    impl_->printer = printer;
}

QVX_QT_PagePreview::~QVX_QT_PagePreview() {
    if (impl_->view != nullptr) {
        impl_->tell(QVX_QT_PrintInfo::Finish);
    }
}

void QVX_QT_PagePreview::setPreview(QVX_QT_View* view) {
    // A running preview is not replaced; another view is ignored until endPreview has cleared the
    // first.
    if (view == nullptr || impl_->view != nullptr) {
        return;
    }
    // The pointer is set before Prepare because tell goes through it. If the view refuses, it is
    // cleared again, so no Finish follows, not even from the destructor.
    impl_->view = view;
    impl_->info.setPrinter(impl_->printer);
    impl_->info.setPreview(true);
    if (!impl_->tell(QVX_QT_PrintInfo::Prepare)) {
        impl_->view = nullptr;
        return;
    }
    // The range is read after Prepare, so that pages the view sets during that step reach the
    // dialog.
    if (QVX_QT_PrintDialog* dialog = print_dialog_around(this)) {
        dialog->setCurrentPage(impl_->info.curPage());
        dialog->setFromTo(impl_->printer->fromPage(), impl_->printer->toPage());
    }
    impl_->tell(QVX_QT_PrintInfo::Start);
}

void QVX_QT_PagePreview::reset() {
    if (impl_->view == nullptr) {
        return;
    }
    // endPreview clears the stored pointer, and setPreview would do nothing with null, so the view
    // is remembered here.
    QVX_QT_View* view = impl_->view;
    endPreview();
    setPreview(view);
    update();
}

void QVX_QT_PagePreview::endPreview() {
    if (impl_->view == nullptr) {
        return;
    }
    impl_->tell(QVX_QT_PrintInfo::Finish);
    impl_->view = nullptr;
}

// Only stores the value; it shows at the next paint.
void QVX_QT_PagePreview::setZoom(int percent) {
    impl_->zoom = percent;
}

void QVX_QT_PagePreview::setMargin(int border) {
    impl_->border = border;
}

QVX_QT_View* QVX_QT_PagePreview::preview() const {
    return impl_->view;
}

QVX_QT_Printer* QVX_QT_PagePreview::printer() const {
    return impl_->printer;
}

QVX_QT_PrintInfo* QVX_QT_PagePreview::info() const {
    return &impl_->info;
}

QRect QVX_QT_PagePreview::getPageport(const QRect& rect) const {
    const int border = impl_->border;
    const QRect inner(rect.topLeft(), QSize(rect.width() - 2 * border, rect.height() - 2 * border));
    const double width = impl_->printer->width();
    const double height = impl_->printer->height();
    QRect port = inner;
    // The side that would overflow is derived from the other. With a 300 x 400 rectangle, a border
    // of 10 and paper of 2100 x 2970, the inner size is 280 x 380; 0.737 is at least 0.707, so the
    // height stays 380 and the width becomes 269.
    if (double(inner.width()) / inner.height() >= width / height) {
        port.setWidth(rounded(width / height * port.height()));
    } else {
        port.setHeight(rounded(height / width * port.width()));
    }
    port.moveCenter(rect.center());
    if (impl_->zoom != 100) {
        port.setWidth(rounded(port.width() * impl_->zoom / 100.0));
        port.setHeight(rounded(port.height() * impl_->zoom / 100.0));
        // A zoomed page smaller than the inner area is centred, a larger one starts at the border
        // and runs out to the right and below. At 50 percent the width of 269 becomes 135, and
        // left is 10 + 73 = 83.
        port.moveLeft(port.width() < inner.width() ? border + rounded((inner.width() - port.width()) * 0.5) : border);
        port.moveTop(port.height() < inner.height() ? border + rounded((inner.height() - port.height()) * 0.5)
                                                    : border);
    }
    return port;
}

QSize QVX_QT_PagePreview::sizeHint() const {
    // One pixel for each millimetre of paper, so 210 x 297 mm asks for 210 x 297 pixels.
    return QSize(rounded(impl_->printer->widthMM()), rounded(impl_->printer->heightMM()));
}

void QVX_QT_PagePreview::paintEvent(QPaintEvent*) {
    // The view adapts the paper to the page shown, as it does before each printed sheet, and sets it back after.
    if (impl_->view != nullptr) {
        impl_->tell(QVX_QT_PrintInfo::PageStart);
    }
    QVX_QT_Painter painter(this);
    // Computed after PageStart, so that a paper size changed there already counts.
    const QRect port = getPageport(rect());
    painter.drawPage(port);

    const Printable area = printable_of(*impl_->printer);
    // Scales device pixels of the paper to pixels of the drawn sheet: with 2100 across 269, a left
    // margin of 100 lands 13 pixels in.
    const double scale_x = double(port.width()) / area.paper.width();
    const double scale_y = double(port.height()) / area.paper.height();
    const int left = port.left() + rounded((area.page.left() - area.paper.left()) * scale_x);
    const int right = port.right() - rounded((area.paper.right() - area.page.right()) * scale_x);
    const int top = port.top() + rounded((area.page.top() - area.paper.top()) * scale_y);
    const int bottom = port.bottom() - rounded((area.paper.bottom() - area.page.bottom()) * scale_y);
    QPen dashed(Qt::lightGray, 0, Qt::DashLine);
    dashed.setCosmetic(true);
    painter.save();
    painter.setPen(dashed);
    painter.setClipping(false);
    painter.drawLine(left, port.top(), left, port.bottom());
    painter.drawLine(right, port.top(), right, port.bottom());
    painter.drawLine(port.left(), top, port.right(), top);
    painter.drawLine(port.left(), bottom, port.right(), bottom);
    painter.restore();

    painter.setViewport(port);
    // The window is the paper size at the screen's resolution, so the view draws in screen units
    // and the viewport shrinks the result. A printer width of 4960 at 600 dpi gives 794 on a 96
    // dpi screen.
    painter.setWindow(0, 0, rounded(double(impl_->printer->width()) * logicalDpiX() / impl_->printer->logicalDpiX()),
                      rounded(double(impl_->printer->height()) * logicalDpiY() / impl_->printer->logicalDpiY()));
    if (impl_->view != nullptr) {
        // The info still says PageStart from the step above, so it is set to Start before the view
        // paints.
        impl_->info.setTodo(QVX_QT_PrintInfo::Start);
        impl_->view->paint(painter, &impl_->info);
        impl_->tell(QVX_QT_PrintInfo::PageEnd);
    }
}

#include "printing/preview_area.h"

#include <qvx/qt/label.h>
#include <qvx/qt/painter.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/view.h>

#include <QPaintEvent>
#include <QScrollBar>
#include <cmath>

namespace {

// The room kept free around the page.
constexpr int frame = 20;

int first_page(const QVX_QT_Printer& printer) {
    return printer.fromPage();
}

int last_page(const QVX_QT_Printer& printer) {
    return printer.toPage();
}

}  // namespace

PreviewWidgetView::PreviewWidgetView(QVX_QT_View* view, QVX_QT_Printer* printer, QVX_QT_Label* pageLabel,
                                     QWidget* parent)
    : QWidget(parent), view_(view), printer_(printer), page_label_(pageLabel) {
    info_.setPrinter(printer);
    info_.setPreview(true);
    info_.setTodo(QVX_QT_PrintInfo::Prepare);
    const bool prepared = view_->preparePrint(&info_);
    // Runs after Prepare, in which the view can set the current page and the range; 0 counts as no
    // choice and falls back to the first page.
    slotSetPage(info_.curPage() != 0 ? info_.curPage() : first_page(*printer_));
    if (prepared) {
        info_.setTodo(QVX_QT_PrintInfo::Start);
        view_->preparePrint(&info_);
    } else {
        endPreview();
    }
}

PreviewWidgetView::~PreviewWidgetView() {
    endPreview();
}

// Until this is called both pointers are null; zooming then skips the bars and painting takes
// their values as 0.
void PreviewWidgetView::setScrollBars(QScrollBar* vertical, QScrollBar* horizontal) {
    vertical_ = vertical;
    horizontal_ = horizontal;
}

QVX_QT_View* PreviewWidgetView::view() const {
    return view_;
}

QVX_QT_PrintInfo* PreviewWidgetView::info() {
    return &info_;
}

int PreviewWidgetView::shownPage() const {
    return page_;
}

void PreviewWidgetView::endPreview() {
    // The destructor calls this too, so the flag keeps the view from getting Finish twice.
    if (finished_) {
        return;
    }
    finished_ = true;
    if (view_ != nullptr) {
        info_.setTodo(QVX_QT_PrintInfo::Finish);
        view_->preparePrint(&info_);
    }
}

void PreviewWidgetView::slotSetPage(int page) {
    // Pages outside the range are dropped, which lets slotPrev and slotNext step past either end
    // without a check of their own.
    if (page < first_page(*printer_) || page > last_page(*printer_)) {
        return;
    }
    // Done before the test for an unchanged page, so the buttons are refreshed even when the same
    // page is set again.
    if (auto* preview = qobject_cast<QVX_QT_PreviewWidget*>(parentWidget())) {
        preview->setButtonsEnabled(page, &info_);
    }
    // page_shown_ lets the first call through even if the page equals the initial value of page_;
    // otherwise the label would stay unset.
    if (page_shown_ && page == page_) {
        return;
    }
    page_shown_ = true;
    page_ = page;
    page_label_->setText(tr("Page %1 of %2").arg(page).arg(last_page(*printer_)));
    update();
}

void PreviewWidgetView::slotFirst() {
    slotSetPage(first_page(*printer_));
}

void PreviewWidgetView::slotPrev() {
    slotSetPage(page_ - 1);
}

void PreviewWidgetView::slotNext() {
    slotSetPage(page_ + 1);
}

void PreviewWidgetView::slotLast() {
    slotSetPage(last_page(*printer_));
}

QRect PreviewWidgetView::pageRect() const {
    // A 620 x 820 widget leaves 600 x 800. For paper of ratio 0.707 the width becomes 566 and the
    // height stays 800; zoom 2 makes that 1132 x 1600. Callers use the size alone, since
    // paintEvent sets the position itself.
    QRect available = rect().adjusted(0, 0, -frame, -frame);
    const double paper_ratio = double(printer_->width()) / printer_->height();
    QRect page = available;
    if (double(available.width()) / available.height() >= paper_ratio) {
        page.setWidth(int(std::lround(available.height() * paper_ratio)));
    } else {
        page.setHeight(int(std::lround(available.width() / paper_ratio)));
    }
    page.moveCenter(rect().center());
    page.setWidth(int(page.width() * zoom_));
    page.setHeight(int(page.height() * zoom_));
    return page;
}

void PreviewWidgetView::update_scroll_bar(QScrollBar* bar, int grown, int size) {
    if (bar == nullptr) {
        return;
    }
    const int over = grown - size;
    int value = 0;
    if (over > 0 && bar->maximum() > bar->minimum()) {
        // Keeps the relative scroll position: with a range of 0 to 810, a value of 405 and a new
        // overhang of 1600, the value becomes 405 * 1600 / 810 = 800. It is worked out before
        // setMaximum, which could clamp the old value.
        value = int(bar->minimum() + double(bar->value() - bar->minimum()) * (over - bar->minimum()) /
                                         (bar->maximum() - bar->minimum()));
    }
    // The extra 10 matches the offset of 10 in paintEvent. At the far end, a page of 1132 in a
    // width of 620 has an overhang of 532 and a maximum of 542, so its left is -532 and 20 pixels
    // stay free on the right.
    bar->setMaximum(over > 0 ? over + 10 : 0);
    bar->setValue(value);
    bar->setPageStep(grown / 2);
    bar->setSingleStep(grown / 20);
}

void PreviewWidgetView::slotZoom(double factor) {
    zoom_ = factor;
    const QRect grown = pageRect().adjusted(0, 0, frame, frame);
    update_scroll_bar(vertical_, grown.height(), height());
    update_scroll_bar(horizontal_, grown.width(), width());
    update();
}

void PreviewWidgetView::paintEvent(QPaintEvent*) {
    if (info_.todo() != QVX_QT_PrintInfo::Start || view_ == nullptr) {
        return;
    }
    // The view adapts the paper to the page shown, as it does before each printed sheet, and sets it back after.
    info_.setCurPage(page_);
    tell(QVX_QT_PrintInfo::PageStart);
    QVX_QT_Painter painter(this);
    painter.setPrinting(true);
    painter.fillRect(rect(), palette().dark());
    QRect page = pageRect();
    const int free_width = width() - frame;
    const int free_height = height() - frame;
    // A page that fits is centred; otherwise it starts at 10 and moves left by the scroll value,
    // so 100 puts it at -90.
    page.moveLeft(page.width() < free_width ? (width() - page.width()) / 2
                                            : 10 - (horizontal_ != nullptr ? horizontal_->value() : 0));
    page.moveTop(page.height() < free_height ? (height() - page.height()) / 2
                                             : 10 - (vertical_ != nullptr ? vertical_->value() : 0));
    painter.drawPage(page);
    // Set after drawPage, whose shadow lies outside the page, and before the window changes the
    // coordinates.
    painter.setClipRect(page);
    painter.setViewport(page);
    painter.setWindow(0, 0, int(std::lround(double(printer_->width()) * logicalDpiX() / printer_->logicalDpiX())),
                      int(std::lround(double(printer_->height()) * logicalDpiY() / printer_->logicalDpiY())));
    info_.setTodo(QVX_QT_PrintInfo::Start);
    view_->paint(painter, &info_);
    tell(QVX_QT_PrintInfo::PageEnd);
    // tell left the value at PageEnd, and with that the next paint would return at once.
    info_.setTodo(QVX_QT_PrintInfo::Start);
}

void PreviewWidgetView::tell(QVX_QT_PrintInfo::ToDo todo) {
    info_.setTodo(todo);
    view_->preparePrint(&info_);
}

PreviewToolBar::PreviewToolBar(QWidget* parent) : QWidget(parent) {}

void PreviewToolBar::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.eraseRect(event->rect());
    // Ended before the base class paints, since a widget can have only one active painter at a
    // time.
    painter.end();
    QWidget::paintEvent(event);
}

PreviewButton::PreviewButton(const QIcon& icon, const QString& text, QWidget* toolBar) : QToolButton(toolBar) {
    setIcon(icon);
    setText(text);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Without auto-raise the button shows its frame at all times, not just under the mouse.
    setAutoRaise(false);
}

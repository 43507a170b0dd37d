/*
 * Lays a print preview over the window that shows a view, as a child widget of the same size.
 * startPreview allows one preview at a time, tracked by the application object. The constructor
 * builds the tool bar first and the page area second, because the area reports to the bar's label
 * and buttons. Page and zoom live in the area, so the buttons and the zoom list act on it. Both
 * Close buttons, Print, Escape, a close of the covered window and the end of the view all lead to
 * close_later, and the destructor takes the preview off the application.
 */
#include <qvx/qt/application.h>
#include <qvx/qt/label.h>
#include <qvx/qt/main_window.h>
#include <qvx/qt/pictures.h>
#include <qvx/qt/preview_widget.h>
#include <qvx/qt/print_info.h>
#include <qvx/qt/printer.h>
#include <qvx/qt/view.h>

#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "printing/preview_area.h"

namespace {

constexpr int print_picture = 1006;
constexpr int first_picture = 2049;
constexpr int previous_picture = 2050;
constexpr int next_picture = 2051;
constexpr int last_picture = 2052;
constexpr int close_picture = 1204;
constexpr int scroll_up_picture = 2021;
constexpr int scroll_down_picture = 2022;
constexpr int button_picture_size = 16;

// Percentages as bare digits, because slotZoom parses the chosen text: "150" becomes 1.5, while
// "150%" would parse as 0. A new list shows its first entry, which matches the area's starting
// factor of 1.0.
const char* const zoom_steps[] = {"100", "150", "200", "250", "300", "400", "500"};

QVX_QT_Application* application() {
    return dynamic_cast<QVX_QT_Application*>(QCoreApplication::instance());
}

// A floating dock is a window of its own, mostly too narrow for a preview: its main window is covered instead,
// while that is shown.
QWidget* main_window_of(QWidget* window) {
    const auto* dock = qobject_cast<QDockWidget*>(window);
    if (dock == nullptr || !dock->isFloating() || dock->parentWidget() == nullptr) {
        return window;
    }
    QWidget* main_window = dock->parentWidget()->window();
    return main_window->isVisible() ? main_window : window;
}

// The window the preview covers: the one showing the view, also where a floating dock or a tool window of the
// program has the focus; the active window for a view that no window shows.
QWidget* covered_window(QVX_QT_View& view) {
    // window() gives the view itself where it has no parent, so a window is returned in every case
    // and the constructor may use parentWidget() unchecked. With no active window, even a hidden
    // window of the view serves.
    QWidget* shown_in = view.window();
    if (shown_in->isVisible() || QApplication::activeWindow() == nullptr) {
        return main_window_of(shown_in);
    }
    return main_window_of(QApplication::activeWindow());
}

}  // namespace

// The widgets belong to their Qt parents, so these are plain pointers that nothing here deletes.
// build_tool_bar fills all but `area`, which build_area sets; the slots that use `area` rely on
// both having run.
struct QVX_QT_PreviewWidget::Impl {
    PreviewButton* first = nullptr;
    PreviewButton* previous = nullptr;
    PreviewButton* next = nullptr;
    PreviewButton* last = nullptr;
    PreviewButton* print = nullptr;
    PreviewButton* close = nullptr;
    QToolButton* close_corner = nullptr;
    PreviewWidgetView* area = nullptr;
    QComboBox* zoom = nullptr;
    QVX_QT_Label* page_label = nullptr;
};

void QVX_QT_PreviewWidget::startPreview(QVX_QT_View* view) {
    QVX_QT_Application* app = application();
    if (app == nullptr || view == nullptr) {
        return;
    }
    QVX_QT_Printer* printer = app->getPrinter();
    if (printer == nullptr) {
        return;
    }
    // The keys of the window below still reach its actions: a preview asked for again brings the one shown forward.
    if (QWidget* shown = app->activePrintPreview()) {
        shown->raise();
        shown->setFocus();
        return;
    }
    // The covered window is the Qt parent and would delete the preview with itself; otherwise the
    // preview deletes itself when it closes. The constructor has already shown it by the time the
    // application learns of it.
    app->setActivePrintPreview(new QVX_QT_PreviewWidget(view, printer));
}

// `view` must not be null, since the base class initialiser dereferences it; startPreview checks
// that before.
QVX_QT_PreviewWidget::QVX_QT_PreviewWidget(QVX_QT_View* view, QVX_QT_Printer* printer)
    : QWidget(covered_window(*view)), impl_(std::make_unique<Impl>()) {
    setObjectName("qvx_qt_previewwidget");
    setFocusPolicy(Qt::StrongFocus);
    // A child widget is see-through by default, so without a background of its own the covered
    // window would show between the parts.
    setAutoFillBackground(true);
    parentWidget()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    build_tool_bar(printer, view);
    build_area(view, printer);
    // The document below may be closed from its menu, which its keys still open: the preview goes with its view.
    connect(view, &QObject::destroyed, this, [this] { close_later(); });
    move(0, 0);
    setMinimumSize(parentWidget()->size());
    resize(parentWidget()->size());
    show();
    setFocus();
}

void QVX_QT_PreviewWidget::build_tool_bar(QVX_QT_Printer*, QVX_QT_View*) {
    auto* bar = new PreviewToolBar(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    // The calls below only mark their texts for translation; tr looks them up here, at run time.
    const auto button = [&](int picture, const char* text) {
        auto* made = new PreviewButton(qvx_qt_icon(picture, button_picture_size), tr(text), bar);
        row->addWidget(made);
        return made;
    };
    impl_->print = button(print_picture, QT_TRANSLATE_NOOP("QVX_QT_PreviewWidget", "Print"));
    impl_->first = button(first_picture, QT_TRANSLATE_NOOP("QVX_QT_PreviewWidget", "First"));
    impl_->previous = button(previous_picture, QT_TRANSLATE_NOOP("QVX_QT_PreviewWidget", "Previous"));
    impl_->next = button(next_picture, QT_TRANSLATE_NOOP("QVX_QT_PreviewWidget", "Next"));
    impl_->last = button(last_picture, QT_TRANSLATE_NOOP("QVX_QT_PreviewWidget", "Last"));
    impl_->close = button(close_picture, QT_TRANSLATE_NOOP("QVX_QT_PreviewWidget", "Close"));
    impl_->first->setShortcut(Qt::Key_Home);
    impl_->previous->setShortcut(Qt::Key_PageUp);
    impl_->next->setShortcut(Qt::Key_PageDown);
    impl_->last->setShortcut(Qt::Key_End);
    impl_->zoom = new QComboBox(bar);
    for (const char* step : zoom_steps) {
        impl_->zoom->addItem(step);
    }
    row->addWidget(impl_->zoom);
    row->addSpacing(layout()->spacing());
    impl_->page_label = new QVX_QT_Label(bar, "page_label");
    row->addWidget(impl_->page_label);
    row->addStretch();
    impl_->close_corner = new QToolButton(bar);
    impl_->close_corner->setIcon(qvx_qt_icon(close_picture, button_picture_size));
    row->addWidget(impl_->close_corner);
    layout()->addWidget(bar);
}

void QVX_QT_PreviewWidget::build_area(QVX_QT_View* view, QVX_QT_Printer* printer) {
    auto* grid = new QGridLayout;
    // The cast holds because the constructor made this widget's layout a QVBoxLayout. Stretch 1
    // gives the grid the height that the tool bar leaves.
    static_cast<QVBoxLayout*>(layout())->addLayout(grid, 1);
    auto* vertical = new QScrollBar(Qt::Vertical, this);
    auto* horizontal = new QScrollBar(Qt::Horizontal, this);
    // 8 pixels at scale 1, rounded to whole pixels: a scale of 1.5 gives 12, and 1.3 gives 10.4,
    // so 10.
    const int side = int(std::lround(QVX_QT_MainWindow::displayScale(this) * 8));
    const auto small_button = [&](int picture) {
        auto* made = new QPushButton(this);
        // The picture in its own size, not padded to a standard one.
        made->setIcon(QIcon(QPixmap(qvx_qt_xpmptr(picture, button_picture_size))
                                .scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        made->setIconSize(QSize(side, side));
        made->setFixedSize(vertical->sizeHint().width(), vertical->sizeHint().width() + 2);
        return made;
    };
    QPushButton* up = small_button(scroll_up_picture);
    QPushButton* down = small_button(scroll_down_picture);
    impl_->close_corner->setFixedSize(vertical->sizeHint().width(), vertical->sizeHint().width());
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    column->addWidget(up);
    column->addWidget(vertical, 1);
    column->addWidget(down);
    for (QScrollBar* bar : {vertical, horizontal}) {
        bar->setRange(0, 0);
    }
    // The area reports the first page through setButtonsEnabled, so the buttons exist before it.
    impl_->area = new PreviewWidgetView(view, printer, impl_->page_label, this);
    impl_->area->setScrollBars(vertical, horizontal);
    grid->addWidget(impl_->area, 0, 0);
    grid->addLayout(column, 0, 1);
    grid->addWidget(horizontal, 1, 0);
    for (QScrollBar* bar : {vertical, horizontal}) {
        connect(bar, &QScrollBar::valueChanged, impl_->area, qOverload<>(&QWidget::update));
    }
    // These two buttons beside the scroll bar turn pages, as Previous and Next do; moving within a
    // page is left to the bars.
    connect(up, &QPushButton::clicked, impl_->area, &PreviewWidgetView::slotPrev);
    connect(down, &QPushButton::clicked, impl_->area, &PreviewWidgetView::slotNext);
    connect(impl_->close, &QToolButton::clicked, this, &QVX_QT_PreviewWidget::slotCloseWanted);
    connect(impl_->close_corner, &QToolButton::clicked, this, &QVX_QT_PreviewWidget::slotCloseWanted);
    connect(impl_->zoom, qOverload<int>(&QComboBox::activated), this, &QVX_QT_PreviewWidget::slotZoom);
    connect(impl_->print, &QToolButton::clicked, this, &QVX_QT_PreviewWidget::slotPrint);
    connect(impl_->first, &QToolButton::clicked, impl_->area, &PreviewWidgetView::slotFirst);
    connect(impl_->previous, &QToolButton::clicked, impl_->area, &PreviewWidgetView::slotPrev);
    connect(impl_->next, &QToolButton::clicked, impl_->area, &PreviewWidgetView::slotNext);
    connect(impl_->last, &QToolButton::clicked, impl_->area, &PreviewWidgetView::slotLast);
}

QVX_QT_PreviewWidget::~QVX_QT_PreviewWidget() {
    QVX_QT_Application* app = application();
    // A preview that is no longer the registered one must not clear the entry of another.
    if (app != nullptr && app->activePrintPreview() == this) {
        app->setActivePrintPreview(nullptr);
    }
}

// The printer's page range sets the ends: with pages 2 to 5, page 2 disables First and Previous,
// and page 5 disables Next and Last. A range of one page disables all four. The shortcut key of a
// disabled button is dead as well.
void QVX_QT_PreviewWidget::setButtonsEnabled(int page, QVX_QT_PrintInfo* info) {
    const QVX_QT_Printer* printer = info->printer();
    impl_->first->setEnabled(page > printer->fromPage());
    impl_->previous->setEnabled(page > printer->fromPage());
    impl_->next->setEnabled(page < printer->toPage());
    impl_->last->setEnabled(page < printer->toPage());
}

// Hidden at once but deleted after control is back in the event loop, because the callers include
// slots of this widget's own buttons and its event filter, which are still running. A second call
// does no harm, as Qt deletes the object once.
void QVX_QT_PreviewWidget::close_later() {
    hide();
    deleteLater();
}

void QVX_QT_PreviewWidget::slotCloseWanted() {
    close_later();
}

// The index is ignored and the list's current text read instead, so eventFilter can pass 0 to
// apply the present zoom again after a resize.
void QVX_QT_PreviewWidget::slotZoom(int) {
    impl_->area->slotZoom(impl_->zoom->currentText().toInt() / 100.0);
    update();
}

void QVX_QT_PreviewWidget::slotPrint() {
    // Null where the view has gone, and then nothing is printed. endPreview comes before the
    // request, so the view hears Finish for the preview before it is asked to prepare the print.
    QVX_QT_View* view = impl_->area->view();
    impl_->area->endPreview();
    close_later();
    if (view == nullptr) {
        return;
    }
    QVX_QT_PrintInfo request;
    request.setTodo(QVX_QT_PrintInfo::PrintRequest);
    if (!view->preparePrint(&request)) {
        startPrint(view);
    }
}

void QVX_QT_PreviewWidget::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close_later();
    }
}

bool QVX_QT_PreviewWidget::eventFilter(QObject* watched, QEvent* event) {
    // Closing the covered window ends the preview alone: the event is ignored and kept from the
    // window, which stays open until it is closed again.
    if (watched == parentWidget() && event->type() == QEvent::Close) {
        impl_->area->endPreview();
        close_later();
        event->ignore();
        return true;
    }
    const bool result = QWidget::eventFilter(watched, event);
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        // Equal minimum and maximum pin the preview to the window's new size without a resize
        // call; slotZoom then applies the present factor to the new area.
        setMinimumSize(parentWidget()->size());
        setMaximumSize(parentWidget()->size());
        slotZoom(0);
    }
    return result;
}

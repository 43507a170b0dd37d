/*
 * Provides what the report's scrolling views have in common: zoom, zoom history, scroll positions,
 * status display and the temporary change of the printer's paper. A zoom request passes through
 * setZoom, which stores the factor, has the layout and scroll bars recomputed and then reports the
 * change. A zoom band drawn with the mouse records the state before it in zoomHistory_, from which
 * zoomBack and zoomPage return. Many methods do little or nothing here and act as defaults.
 * initView supplies the host and the print; until then the status methods return without effect.
 */
#include "pgrview/base_view.h"

#include <QActionGroup>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "pgrview/pgr_init.h"
#include "pgrview/print_layout.h"
#include "pgrview/rtf_print.h"
#include "pgrview/view_host.h"
#include "qvx/qt/print_info.h"
#include "qvx/qt/printer.h"
#include "qvx/t/print.h"

namespace {

// The zoom slider shows this range of percentages.
constexpr int sliderMinimum = 50;
constexpr int sliderMaximum = 200;

// Rounds instead of cutting off, because a factor such as 0.29 times 100 can come out just below
// 29 and would be shown as 28.
int roundedPercent(double factor) { return static_cast<int>(std::lround(factor * 100.0)); }

// The inner max keeps the upper limit from falling below 0, since std::clamp requires the lower
// limit not to exceed the upper one.
void setClamped(QScrollBar* bar, int value) { bar->setValue(std::clamp(value, 0, std::max(0, bar->maximum()))); }

}  // namespace

/// The angle a wheel's notch turns, in the eighths of a degree the wheel events count.
constexpr int wheel_notch = 120;

// Moves by 10 percent per notch, more at high zoom, and then rounds to a multiple of 10 unless the
// last digit is 5. From 137 up: 147, rounded to 150. From 250 up the step is 3, giving 280. From
// 145 up the result stays 155. The result never falls below 10.
int wheelZoom(double factor, bool up) {
    int percent = roundedPercent(factor);
    const int step = std::max(1, static_cast<int>(std::lround(percent / 100.0)));
    percent += up ? 10 * step : -10 * step;
    const int remainder = percent % 10;
    if (remainder < 5)
        percent -= remainder;
    else if (remainder > 5)
        percent += 10 - remainder;
    return std::max(10, percent);
}

// Zero means 100 percent, and large values are held to the maximum. Negative values pass through
// unchanged; setZoom keeps the current factor for them and leaves the rest to computeLayout.
int clampedZoom(int percent) { return std::min(percent == 0 ? 100 : percent, ZoomMode::maximum); }

BaseView::BaseView(PgrDoc* document, QWidget* parent, const char* name)
    : QAbstractScrollArea(parent), document_(document) {
    setObjectName(QString::fromLatin1(name ? name : ""));
    setFocusPolicy(Qt::StrongFocus);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The mode is read from the object name, so this has to follow setObjectName. A name
    // containing a lower-case "x" makes it a picture view, any other name a text view; this
    // decides how a zoom band starts and whether the status says "Page" or "Picture".
    textMode_ = !objectName().contains(QLatin1Char('x'));
    // The slots set the bar to the value it already has. QScrollBar emits valueChanged just on a
    // real change, so this does not loop.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &BaseView::slotSetValueVScroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &BaseView::slotSetValueHScroll);
    connect(&pgrInit, &PgrInit::signalPrinterChanged, this, &BaseView::slotPrinterChanged);
}

BaseView::~BaseView() = default;

void BaseView::setRtfWriter(std::unique_ptr<RtfPrint> writer) { rtfWriter_ = std::move(writer); }

void BaseView::initView(ViewHost* host, QVX_T_Print* print) {
    host_ = host;
    print_ = print;
}

void BaseView::gotoPage(int) {}

bool BaseView::canZoomBack() const { return !zoomHistory_.empty(); }

void BaseView::clearZoomHistory() {
    if (zoomHistory_.empty()) return;
    zoomHistory_.clear();
    emit signalUpdateGUI();
}

void BaseView::startZoomRect() {
    if (!zoomBand_) zoomBand_ = std::make_unique<QRubberBand>(QRubberBand::Rectangle, this);
}

// The zoom comes first because it changes the scroll bars' ranges. Positions set before it would
// be clamped to the old range and then moved again by setZoom.
void BaseView::restoreZoomStep(const ZoomStep& step) {
    setZoom(step.zoom);
    slotSetValueHScroll(step.horizontal);
    slotSetValueVScroll(step.vertical);
}

void BaseView::zoomBack() {
    if (zoomHistory_.empty()) return;
    const std::unique_ptr<ZoomStep> step = std::move(zoomHistory_.back());
    zoomHistory_.pop_back();
    restoreZoomStep(*step);
    emit signalUpdateGUI();
}

// Walks back through the whole history, newest step first, and so ends at the zoom and position
// held before the oldest recorded step.
void BaseView::zoomPage() {
    if (zoomHistory_.empty()) return;
    while (!zoomHistory_.empty()) {
        const std::unique_ptr<ZoomStep> step = std::move(zoomHistory_.back());
        zoomHistory_.pop_back();
        restoreZoomStep(*step);
    }
    emit signalUpdateGUI();
}

void BaseView::setZoomFactor(double factor) { zoomFactor_ = factor; }

double BaseView::zoomFactor() const { return zoomFactor_; }

void BaseView::setZoom(int percent) {
    const int z = clampedZoom(percent);
    // A view that is not visible just stores the zoom: there is no layout, scrolling or signal, so
    // whoever shows it has to see to the layout.
    if (!isVisible()) {
        zoom_ = z;
        if (z > 0) zoomFactor_ = z * 0.01;
        return;
    }
    if (z == zoom_) return;
    // Both are read before the layout changes, as they describe the relative position to be kept.
    const int value = verticalScrollBar()->value();
    const int maximum = verticalScrollBar()->maximum();
    zoom_ = z;
    if (z > 0) zoomFactor_ = z * 0.01;
    viewport()->update();
    computeLayout();
    if (z < 0) slotSetValueHScroll(0);
    updateScrollBars();
    // Keeps the same relative height in the document: at 200 of 400 and with a new maximum of 1000
    // the bar goes to 500. The test avoids dividing by 0 when everything fitted before.
    if (maximum > 0)
        verticalScrollBar()->setValue(
            static_cast<int>(std::lround(static_cast<double>(verticalScrollBar()->maximum()) * value / maximum)));
    updateStatus();
    emit signalUpdateGUI();
    emit signalZoomChanged();
}

int BaseView::zoom() const { return zoom_; }

int BaseView::scaled(int length) const { return static_cast<int>(std::lround(zoomFactor_ * length)); }

void BaseView::relayout() {
    computeLayout();
    updateScrollBars();
    updateStatus();
    viewport()->update();
}

void BaseView::updateScrollBars() {}

void BaseView::computeLayout() {}

// Writes to each status widget only while it is visible, so one that is shown later needs another
// call. A missing host, label or slider is tolerated.
void BaseView::updateStatus() {
    if (!host_ || !host_->actionsAvailable()) return;
    const int percent = roundedPercent(zoomFactor_);
    if (QLabel* label = host_->zoomStatus(); label && label->isVisible())
        label->setText(QStringLiteral("%1 %").arg(percent));
    if (QSlider* slider = host_->zoomSlider(); slider && slider->isVisible()) {
        // The slider may show less than the real zoom: at 400 percent it stands at 200. Without
        // the blocker that clamped value would be signalled as if the user had chosen it.
        const QSignalBlocker blocker(slider);
        slider->setValue(std::clamp(percent, sliderMinimum, sliderMaximum));
    }
    QLabel* page = host_->pageStatus();
    if (!print_ || !page || !page->isVisible()) return;
    // A disabled page label is emptied, so that no outdated number stays readable.
    if (!page->isEnabled()) {
        page->setText(QString());
        return;
    }
    const QString text = textMode_ ? tr("Page %1 / %2") : tr("Picture %1 / %2");
    page->setText(text.arg(printedNumber(*print_, currentPage_)).arg(printedNumber(*print_, pageCount_)));
}

void BaseView::updateActions() {
    if (host_ && host_->actionsAvailable() && host_->actionGroupRpq()) host_->actionGroupRpq()->setEnabled(false);
}

bool BaseView::preparePrinter(QVX_QT_PrintInfo*) { return true; }

// Undoes savePaper and saveLandscape. A saved value of -1 means that nothing is to be restored,
// and each is reset to -1 after use, so a second call changes nothing. The printer must be the one
// that was changed: the print info's own if there is an info, otherwise the one of pgrInit.
bool BaseView::restorePrinter(QVX_QT_PrintInfo* info) {
    QVX_QT_Printer* printer = info ? info->printer() : pgrInit.printer();
    if (!printer) return true;
    bool restored = false;
    if (savedPaperSize_ >= 0) {
        printer->setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(savedPaperSize_)));
        savedPaperSize_ = -1;
        restored = true;
    }
    if (savedOrientation_ >= 0) {
        printer->setPageOrientation(static_cast<QPageLayout::Orientation>(savedOrientation_));
        savedOrientation_ = -1;
        restored = true;
    }
    // A layout computed for the temporary paper no longer fits, so it is redone, after the printer
    // settings have been initialised again.
    if (restored) {
        pgrInit.initPrinter(true);
        computeLayout();
    }
    return true;
}

// There is room for one saved size. Calling this twice without restorePrinter in between would
// save the temporary paper in place of the original; the same holds for the orientation in
// saveLandscape.
void BaseView::savePaper(QVX_QT_Printer& printer, QPageSize::PageSizeId paper) {
    savedPaperSize_ = printer.pageLayout().pageSize().id();
    printer.setPageSize(QPageSize(paper));
}

void BaseView::saveLandscape(QVX_QT_Printer& printer) {
    savedOrientation_ = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Landscape);
}

bool BaseView::printPage(QVX_QT_Painter&, int page, QVX_QT_PrintInfo*) { return page > 0; }

void BaseView::slotSetValueVScroll(int value) { setClamped(verticalScrollBar(), value); }

void BaseView::slotSetValueHScroll(int value) { setClamped(horizontalScrollBar(), value); }

void BaseView::slotPrinterChanged() {
    if (!isVisible()) return;
    // The print needs the new printer before relayout, so that the layout is computed with it.
    if (print_) print_->setPrinter(pgrInit.layoutPrinter());
    relayout();
}

void BaseView::customEvent(QEvent* event) {
    if (event->type() == static_cast<QEvent::Type>(ViewEvent::repaint)) {
        viewport()->update();
    } else if (event->type() == static_cast<QEvent::Type>(ViewEvent::activate)) {
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
}

void BaseView::mousePressEvent(QMouseEvent* event) {
    pressPosition_ = event->pos();
    // In a text view the band needs Ctrl with the left button, while in a picture view the left
    // button alone is enough.
    if (event->button() == Qt::LeftButton && ((event->modifiers() & Qt::ControlModifier) || !textMode_))
        startZoomRect();
    // A press that starts no band is left ignored, so Qt offers it to the parent widget.
    event->ignore();
    if (!zoomBand_) return;
    // The state is recorded before any zooming, so zoomBack returns to what was on screen when the
    // button went down.
    zoomHistory_.push_back(std::make_unique<ZoomStep>(
        ZoomStep{zoom_, horizontalScrollBar()->value(), verticalScrollBar()->value()}));
    zoomBand_->setGeometry(QRect(pressPosition_, QSize()));
    zoomBand_->show();
    event->accept();
}

void BaseView::mouseMoveEvent(QMouseEvent* event) {
    if (zoomBand_) {
        // The drag may go up or to the left, which gives a rectangle of negative size;
        // normalized() swaps its corners.
        zoomBand_->setGeometry(QRect(pressPosition_, event->pos()).normalized());
        event->accept();
    } else if (pressPosition_.isNull()) {
        event->ignore();
    }
}

void BaseView::mouseReleaseEvent(QMouseEvent*) { endZoomBand(); }

void BaseView::endZoomBand() {
    if (zoomBand_) zoomBand_->hide();
    zoomBand_.reset();
    // A null point marks that no press is active, and mouseMoveEvent tests for it.
    pressPosition_ = QPoint();
}

void BaseView::wheelEvent(QWheelEvent* event) {
    wheelPosition_ = event->position().toPoint();
    // The wheel turned is the vertical one, else a wheel tilted sideways; an event that turns neither (where a
    // touchpad's scroll begins or ends) zooms nothing.
    const QPoint delta = event->angleDelta();
    const int turned = delta.y() != 0 ? delta.y() : delta.x();
    if (turned == 0) return;
    // A step per whole notch, however many events bring it; a turn the other way starts the count anew.
    if ((turned > 0) != (wheelTurn_ > 0)) wheelTurn_ = 0;
    // High-resolution wheels send parts of a notch, which are added up here: three events of 50
    // reach 150, make one step and leave 30 for the next event.
    wheelTurn_ += turned;
    // One event can hold several notches, 240 for instance giving two steps. Each step starts from
    // the factor the previous one set, so the rounding in wheelZoom applies every time.
    while (std::abs(wheelTurn_) >= wheel_notch) {
        const bool up = wheelTurn_ > 0;
        wheelTurn_ += up ? -wheel_notch : wheel_notch;
        setZoom(wheelZoom(zoomFactor_, up));
    }
}

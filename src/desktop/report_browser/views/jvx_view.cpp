/*
 * Shows one picture of the report at a time in a scrolling view and handles zooming, panning, the
 * context menu and the status fields. Pictures are numbered from 1 in the order activePictures
 * gives; setPicture turns a number into the current picture and asks for a repaint, and paintEvent
 * works out the picture's rectangle and draws it. pageCount_ limits the numbers, so countPictures
 * has to run after the set of active pictures changes and before setPicture. Panning and the zoom
 * band share one press position. The host's list and actions are touched only while it reports
 * them available.
 */
#include "pgrview/jvx_view.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_tl.h"
#include "pgrview/picture_geometry.h"
#include "pgrview/picture_export.h"
#include "pgrview/print_layout.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_proxy.h"
#include "pgrview/view_host.h"
#include "qvx/qt/menu.h"
#include "qvx/qt/painter.h"

namespace {

// A drag no longer than this (Manhattan, pixels) is a click.
constexpr int clickDistance = 3;

// A pan is held while the middle button is down; scrolling and finishing last only for the panBy
// call made on a move or on release.
enum PanState { idle = 0, held = 1, scrolling = 2, finishing = 3 };

}  // namespace

JvxView::JvxView(PgrDoc* document, QWidget* parent, const char* name) : BaseView(document, parent, name) {
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &JvxView::slotContextMenuRequested);
    // One shot per frame: showNextFrame starts the timer again itself, so the pause begins after a
    // frame is shown and slow frames do not pile up.
    animationTimer_.setSingleShot(true);
    connect(&animationTimer_, &QTimer::timeout, this, &JvxView::showNextFrame);
}

JvxView::~JvxView() = default;

void JvxView::initView(ViewHost* host, QVX_T_Print* print) {
    BaseView::initView(host, print);
    if (host) {
        // The host is captured as a bare pointer, so it has to live as long as this view sends
        // signals.
        connect(this, &BaseView::signalUpdateGUI, this, [host] { host->slotUpdateGUI(); });
        connect(this, &JvxView::signalActived, this, [host](JvxView* view) { host->slotActivated(view); });
    }
    int first = 1;
    int values[5] = {};
    // Only the fifth value read is used, as the number of the first picture; if nothing can be
    // read it stays 1.
    if (document_ && document_->pgrTL() &&
        document_->pgrTL()->readPage(&values[0], &values[1], &values[2], &values[3], &values[4]))
        first = values[4];
    // Counting comes first because setPicture clamps to the count, and the list is filled again
    // afterwards because it needs a current picture.
    countPictures();
    setPicture(first);
    fillPictureCombo();
    if (host) host->slotSetPicture(first - 1);
    updateStatus();
}

void JvxView::gotoPage(int page) { setPicture(page); }

// Defines the numbering of the pictures: entry by entry, inactive ones left out. The list is made
// anew on each call, so numbers held elsewhere go stale when a picture is switched on or off.
std::vector<RpqNode*> JvxView::activePictures() const {
    std::vector<RpqNode*> pictures;
    RpqProxy* proxy = document_ ? document_->rpqProxy() : nullptr;
    if (!proxy) return pictures;
    for (RpqNode* entry : proxy->pictureModules())
        for (RpqNode* picture : entry->pictures)
            if (picture->is(RpqFlag::pictureActive)) pictures.push_back(picture);
    return pictures;
}

// Numbers start at 1, so 3 is element 2; a number outside the list gives null.
RpqNode* JvxView::nthPicture(int number) const {
    if (number < 1) return nullptr;
    const std::vector<RpqNode*> pictures = activePictures();
    return number <= static_cast<int>(pictures.size()) ? pictures[number - 1] : nullptr;
}

// The reverse of nthPicture. Null or a missing document gives 0; a picture that is not active
// gives the number of the last one, so with five active pictures the result is 5.
int JvxView::pictureIndex(const RpqNode* picture) const {
    if (!picture || !document_ || !document_->rpqProxy()) return 0;
    const std::vector<RpqNode*> pictures = activePictures();
    const auto at = std::find(pictures.begin(), pictures.end(), picture);
    return at == pictures.end() ? static_cast<int>(pictures.size()) : static_cast<int>(at - pictures.begin()) + 1;
}

void JvxView::countPictures() {
    pageCount_ = static_cast<int>(activePictures().size());
    if (auto* layout = dynamic_cast<PrintLayout*>(print_)) setLastPage(*layout, pageCount_);
    fillPictureCombo();
    updateStatus();
}

void JvxView::fillPictureCombo() {
    if (!host_ || !host_->actionsAvailable() || !currentPicture_) return;
    QComboBox* box = host_->boxPictures();
    if (!box) return;
    // Every report window shares the list: filling it chooses no picture, neither here nor in the window
    // that the list's commands reach.
    const QSignalBlocker quiet(box);
    const std::vector<RpqNode*> pictures = activePictures();
    // With an equal count only the texts are renewed; otherwise the list is rebuilt.
    if (box->count() != static_cast<int>(pictures.size())) {
        box->clear();
        for (RpqNode* picture : pictures) box->addItem(picture->displayText());
    } else {
        for (int i = 0; i < box->count(); ++i) box->setItemText(i, pictures[i]->displayText());
    }
    box->setCurrentIndex(currentPage_ - 1);
}

void JvxView::setPicture(int number) {
    // Any number is accepted: 0 becomes 1 and one past the end becomes the last. The inner max
    // keeps the bounds in order when there are no pictures.
    number = std::clamp(number, 1, std::max(1, pageCount_));
    currentPicture_ = nthPicture(number);
    // In an empty report the current picture is now null, which the drawing and layout methods
    // check, while the page number keeps its old value.
    if (!currentPicture_) return;
    if (auto* layout = dynamic_cast<PrintLayout*>(print_); layout && currentPicture_->module())
        setDate(*layout, currentPicture_->module()->date);
    viewport()->update();
    currentPage_ = number;
    if (host_ && host_->actionsAvailable() && host_->boxPictures()) {
        // Setting the index must not come back as a choice made by the user.
        const QSignalBlocker quiet(host_->boxPictures());
        host_->boxPictures()->setCurrentIndex(number - 1);
    }
}

void JvxView::computeLayout() {
    if (!currentPicture_) return;
    PictureWindow window;
    window.widthMM = pictureWidthMM(*currentPicture_);
    window.heightMM = pictureHeightMM(*currentPicture_);
    window.rotation = currentPicture_->graphicRotation;
    window.viewportWidth = viewport()->width();
    window.viewportHeight = viewport()->height();
    window.zoomFactor = zoomFactor();
    // The previous rectangle and the present scroll positions are inputs of the new rectangle, so
    // the result depends on the state left by the last call.
    window.previous = pictureRect_;
    window.horizontalValue = horizontalScrollBar()->value();
    window.horizontalMaximum = horizontalScrollBar()->maximum();
    window.verticalValue = verticalScrollBar()->value();
    window.verticalMaximum = verticalScrollBar()->maximum();
    pictureRect_ = ::pictureRect(window);
}

namespace {
void applyRange(QScrollBar* bar, const ScrollRange& range) {
    // Signals are held back until range, value and steps agree. The range goes first because Qt
    // limits a value to the range in force.
    const QSignalBlocker blocker(bar);
    bar->setRange(0, range.maximum);
    bar->setValue(range.value);
    bar->setPageStep(range.pageStep);
    bar->setSingleStep(range.singleStep);
}
}  // namespace

void JvxView::updateScrollBars() {
    if (!currentPicture_) return;
    // The scroll ranges are taken from the picture's rectangle, so it has to be brought up to date
    // first.
    computeLayout();
    QScrollBar* vertical = verticalScrollBar();
    QScrollBar* horizontal = horizontalScrollBar();
    applyRange(vertical, scrollRange(pictureRect_.height(), viewport()->height(), vertical->value(), vertical->maximum()));
    applyRange(horizontal,
               scrollRange(pictureRect_.width(), viewport()->width(), horizontal->value(), horizontal->maximum()));
}

void JvxView::paintEvent(QPaintEvent*) {
    if (!currentPicture_) return;
    QVX_QT_Painter painter(viewport());
    // Computed again for each paint, so a changed window size, zoom or scroll position is taken
    // in.
    computeLayout();
    if (pictureRect_.isEmpty()) return;
    drawPicture(painter, QRectF(pictureRect_), currentPicture_, currentPage_, false);
}

void JvxView::zoomPage() {
    // At 100 percent already, the zoom history and the scroll position are left alone.
    if (zoom() == 100) return;
    clearZoomHistory();
    setZoom(100);
    slotSetValueHScroll(0);
    slotSetValueVScroll(0);
    emit signalUpdateGUI();
}

void JvxView::mousePressEvent(QMouseEvent* event) {
    BaseView::mousePressEvent(event);
    if (event->button() != Qt::MiddleButton) return;
    panState_ = held;
    // Qt stacks override cursors, so this one needs the matching restore in mouseReleaseEvent.
    QApplication::setOverrideCursor(Qt::ClosedHandCursor);
}

void JvxView::panBy(const QPoint& distance) {
    // Subtracted so that the picture follows the mouse: a drag of 10 pixels to the right lowers
    // the horizontal value by 10.
    slotSetValueVScroll(verticalScrollBar()->value() - distance.y());
    slotSetValueHScroll(horizontalScrollBar()->value() - distance.x());
    viewport()->update();
}

void JvxView::mouseMoveEvent(QMouseEvent* event) {
    if (panState_ == held) {
        const QPoint distance = event->pos() - pressPosition_;
        if (distance.manhattanLength() > clickDistance) {
            panState_ = scrolling;
            panBy(distance);
            // The next distance counts from here. Short moves leave the position alone and so add
            // up: two moves of 2 pixels the same way make 4, which exceeds 3 and scrolls by 4.
            pressPosition_ = event->pos();
            panState_ = held;
        }
    }
    BaseView::mouseMoveEvent(event);
}

void JvxView::mouseReleaseEvent(QMouseEvent* event) {
    if (panState_ != idle) {
        QApplication::restoreOverrideCursor();
        panState_ = finishing;
        // Carries out the remaining distance that was too short for a move to scroll.
        panBy(event->pos() - pressPosition_);
        panState_ = idle;
    }
    // A band no longer than a click does not zoom, but it is ended all the same.
    if (zoomBand_ && (event->pos() - pressPosition_).manhattanLength() > clickDistance) zoomIntoBand(event->pos());
    endZoomBand();
}

void JvxView::zoomIntoBand(const QPoint& release) {
    zoomBand_->hide();
    // Normalized, so the band may be drawn in any direction.
    const QRect band = QRect(pressPosition_, release).normalized();
    if (band.width() <= 0 || band.height() <= 0) return;
    const double vw = viewport()->width();
    const double vh = viewport()->height();
    const double w = band.width();
    const double h = band.height();
    // The smaller ratio keeps the whole band visible: a band of 200 x 100 in a window of 800 x 600
    // gives min(4, 6) = 4.
    const double s = std::min(vw / w, vh / h);
    // Puts the centre of the band in the centre of the window. With that band at left 100 and
    // scroll value 0: (0 + 100 + 100) * 4 - 400 = 400. It uses the old scroll values and
    // rectangle, so it has to come before setZoom.
    int x = static_cast<int>(std::lround((horizontalScrollBar()->value() + band.left() + w * 0.5) * s - vw * 0.5));
    int y = static_cast<int>(std::lround((verticalScrollBar()->value() + band.top() + h * 0.5) * s - vh * 0.5));
    // A picture narrower than the window has a margin on each side that is no part of the scroll
    // range. For a width of 600 in 800 the margin of 100, enlarged 4 times, takes off 400.
    if (vw > pictureRect_.width()) x -= static_cast<int>(std::lround((vw - pictureRect_.width()) * s * 0.5));
    if (vh > pictureRect_.height()) y -= static_cast<int>(std::lround((vh - pictureRect_.height()) * s * 0.5));
    setZoom(static_cast<int>(std::lround(zoomFactor() * s * 100)));
    // These are positions in the enlarged picture, so they are set only after the new zoom.
    slotSetValueHScroll(x);
    slotSetValueVScroll(y);
    emit signalUpdateGUI();
    if (host_ && host_->actionsAvailable() && host_->actionZoom()) host_->actionZoom()->setChecked(false);
}

void JvxView::focusInEvent(QFocusEvent* event) {
    // The host hears of the activation before the status fields are written.
    emit signalActived(this);
    updateStatus();
    BaseView::focusInEvent(event);
}

void JvxView::slotContextMenuRequested(const QPoint& position) {
    if (!host_ || !host_->actionsAvailable()) return;
    pressPosition_ = position;
    QVX_QT_Menu menu(this, "jvx_context_menu");
    // Leaves out actions the host does not have.
    const auto add = [&menu](QAction* action) {
        if (action) menu.addAction(action);
    };
    add(host_->actionViewRegister());
    add(host_->actionViewContents());
    menu.addSeparator();
    add(host_->actionZoomBack());
    add(host_->actionZoomPage());
    menu.addSeparator();
    add(host_->actionRotateLeft());
    add(host_->actionRotateRight());
    menu.addSeparator();
    add(host_->actionEditCopy());
    menu.exec(mapToGlobal(position));
}

void JvxView::updateStatus() {
    if (!host_ || !host_->actionsAvailable()) return;
    BaseView::updateStatus();
    QLabel* size = host_->pictStatus();
    // The format field below is also left as it is when the size field is missing or hidden.
    if (!currentPicture_ || !size || !size->isVisible()) return;
    // The sizes are in millimetres: 210 and 297 show as 21.0 x 29.7 cm.
    size->setText(QString::asprintf("%0.1f x %0.1f cm", pictureWidthMM(*currentPicture_) / 10.0,
                                    pictureHeightMM(*currentPicture_) / 10.0));
    if (QLabel* format = host_->formatStatus()) {
        const QString orientation = isLandscape(*currentPicture_) ? tr("Landscape") : tr("Portrait");
        format->setText(paperName(*currentPicture_) + QLatin1Char('-') + orientation);
    }
}


#pragma once
// The common base of the report window's page views (text pages and graphic pages): zoom with its history and
// the area zoom by mouse, clamped scrolling, the status texts of zoom and page, the hooks by which printing
// adapts the printer per page, and the drawing of one picture of the report into a rectangle.
//
// A view whose object name holds no "x" is a text view ("top_rpqview"); the graphic views are named
// "top_jvxview" and "bot_jvxview".

#include <QAbstractScrollArea>
#include <QPageSize>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

class PgrDoc;
class QRubberBand;
class QVX_QT_Painter;
class QVX_QT_PrintInfo;
class QVX_QT_Printer;
class QVX_T_Print;
class RpqNode;
class RtfPrint;
class ViewHost;

/// Zoom values besides percentages.
namespace ZoomMode {
inline constexpr int fitWidth = -1;
inline constexpr int fitHeight = -2;
inline constexpr int maximum = 10000;
}  // namespace ZoomMode

/// Events the report window posts to its views.
namespace ViewEvent {
inline constexpr int activate = 1048;  ///< activate the window and take the focus
inline constexpr int repaint = 1050;
}  // namespace ViewEvent

/// The zoom a wheel step gives from `factor`: 10 % per step below 200 %, more above, snapped to tens.
int wheelZoom(double factor, bool up);
/// A zoom request as the view takes it: 0 is 100 %, at most 10000; the fit modes pass.
int clampedZoom(int percent);

/// Texts in pictures that stand for something the page knows (escape values 300 to 305).
namespace PicturePlaceholder {
inline constexpr int empty = 300;
inline constexpr int date = 301;
inline constexpr int labelAndDate = 302;  ///< the text's last word becomes the date
inline constexpr int textAndDate = 303;   ///< the date follows the text
inline constexpr int page = 304;
inline constexpr int pageToo = 305;
inline constexpr int first = empty;
inline constexpr int last = pageToo;
}  // namespace PicturePlaceholder
/// The text drawn for a placeholder, from the picture's own `text`, the formatted date and page.
QString placeholderText(int placeholder, const QString& text, const QString& date, const QString& page);

class BaseView : public QAbstractScrollArea {
    Q_OBJECT

  public:
    /// One step "Zoom Back" undoes.
    struct ZoomStep {
        int zoom = 100;
        int horizontal = 0;
        int vertical = 0;
    };

    BaseView(PgrDoc* document, QWidget* parent, const char* name);
    ~BaseView() override;

    virtual void initView(ViewHost* host, QVX_T_Print* print);
    virtual void gotoPage(int page);
    virtual bool canZoomBack() const;
    virtual void clearZoomHistory();
    /// Arms an area zoom: the next press opens the zoom band.
    virtual void startZoomRect();
    virtual void zoomBack();
    /// Undoes the whole zoom history.
    virtual void zoomPage();
    virtual void setZoomFactor(double factor);
    virtual double zoomFactor() const;
    /// Zoom in percent or a fit mode, keeping the relative vertical position (see `clampedZoom`).
    virtual void setZoom(int percent);
    virtual int zoom() const;
    virtual int scaled(int length) const;
    virtual void relayout();
    virtual void updateScrollBars();
    virtual void computeLayout();
    virtual void updateStatus();
    virtual void updateActions();
    virtual bool preparePrinter(QVX_QT_PrintInfo* info);
    /// Sets back the paper and orientation that `preparePrinter` changed.
    virtual bool restorePrinter(QVX_QT_PrintInfo* info);
    /// Draws the picture node into `target`. Unless `keepTarget`, the result is the scale in per mille at
    /// which the picture's natural size fits the print object's layout (1000 when it fits); 0 without a node
    /// or image, nothing drawn then.
    virtual int drawPicture(QVX_QT_Painter& painter, QRectF target, RpqNode* picture, int page, bool keepTarget);
    virtual bool printPage(QVX_QT_Painter& painter, int page, QVX_QT_PrintInfo* info);
    /// Puts the picture on the clipboard: an image page's image, else the drawing at 300 dots per inch.
    void copyPicture(RpqNode* picture);

    bool isTextMode() const { return textMode_; }
    int currentPage() const { return currentPage_; }
    int pageCount() const { return pageCount_; }
    const std::vector<std::unique_ptr<ZoomStep>>& zoomHistory() const { return zoomHistory_; }
    QRubberBand* zoomBand() const { return zoomBand_.get(); }
    PgrDoc* document() const { return document_; }
    QVX_T_Print* print() const { return print_; }
    ViewHost* host() const { return host_; }
    /// The RTF document written while the pages print to an "*.rtf" file; null otherwise.
    RtfPrint* rtfWriter() const { return rtfWriter_.get(); }
    void setRtfWriter(std::unique_ptr<RtfPrint> writer);

  public slots:
    virtual void slotSetValueVScroll(int value);
    virtual void slotSetValueHScroll(int value);
    virtual void slotPrinterChanged();

  signals:
    void signalUpdateGUI();
    void signalZoomChanged();

  protected:
    void customEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

    /// Deletes the zoom band and forgets the press.
    void endZoomBand();
    void restoreZoomStep(const ZoomStep& step);
    /// Remembers the printer's paper and sets `paper`; remembers its orientation and sets landscape.
    void savePaper(QVX_QT_Printer& printer, QPageSize::PageSizeId paper);
    void saveLandscape(QVX_QT_Printer& printer);
    /// The scale in per mille at which the picture's natural size fits the print object's layout width (the
    /// target's for a page without frame) and the target's height.
    int naturalScale(const QRectF& target, const RpqNode& picture, int rotation) const;
    /// The scale in per mille that `drawPicture` answers for `picture` drawn into `target` without keeping the
    /// target, found without drawing: 1000 for an image or a drawing without extent or viewport.
    int drawnScale(const QRectF& target, const RpqNode& picture) const;
    /// The turn in degrees at which `drawPicture` draws the drawing of `picture`.
    int drawnRotation(const RpqNode& picture, bool keepTarget) const;

    std::vector<std::unique_ptr<ZoomStep>> zoomHistory_;
    std::unique_ptr<QRubberBand> zoomBand_;
    PgrDoc* document_;
    QVX_T_Print* print_ = nullptr;
    ViewHost* host_ = nullptr;
    int currentPage_ = 1;
    int pageCount_ = 0;
    QPoint wheelPosition_;
    /// The wheel's turn not yet zoomed: fine wheels send a notch in several smaller deltas.
    int wheelTurn_ = 0;
    QPoint pressPosition_;
    int savedPaperSize_ = -1;
    int savedOrientation_ = -1;
    bool textMode_ = true;
    int zoom_ = 100;
    double zoomFactor_ = 1.0;
    std::unique_ptr<RtfPrint> rtfWriter_;
};

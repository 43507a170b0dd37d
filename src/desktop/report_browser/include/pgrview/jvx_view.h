#pragma once
// The graphic page view: the report's active pictures one at a time, each fitted into the window, with zoom,
// panning by the middle button, an area zoom by dragging, the picture combo of the tool bar and the status
// of the picture's size and paper. It prints one picture a page and copies a picture to the clipboard.
//
// Pictures are numbered from 1 in the order of the picture tree: its top-level entries, each with its picture
// list; only pictures active in the picture tree count.

#include <QRect>
#include <vector>

#include "pgrview/base_view.h"

class QFocusEvent;
class QPaintEvent;

class JvxView : public BaseView {
    Q_OBJECT

  public:
    JvxView(PgrDoc* document, QWidget* parent, const char* name);
    ~JvxView() override;

    void initView(ViewHost* host, QVX_T_Print* print) override;
    void gotoPage(int page) override;
    void zoomPage() override;
    void updateScrollBars() override;
    void computeLayout() override;
    void updateStatus() override;
    bool preparePrinter(QVX_QT_PrintInfo* info) override;
    bool restorePrinter(QVX_QT_PrintInfo* info) override;
    bool printPage(QVX_QT_Painter& painter, int page, QVX_QT_PrintInfo* info) override;

    /// The picture numbered `number`; null outside the numbering.
    RpqNode* nthPicture(int number) const;
    /// The picture's number; the count for a picture outside the numbering, 0 for null.
    int pictureIndex(const RpqNode* picture) const;
    void countPictures();
    void fillPictureCombo();
    /// Shows picture `number`, clamped to the numbering; nothing changes without pictures.
    void setPicture(int number);
    /// Puts the picture on the clipboard: an image page's image, else the drawing at 300 dots per inch.
    void copyPicture(RpqNode* picture);

    RpqNode* currentPicture() const { return currentPicture_; }
    const QRect& pictureRect() const { return pictureRect_; }
    bool hold() const { return hold_; }
    void setHold(bool hold) { hold_ = hold; }

  signals:
    void signalActived(JvxView* view);

  public slots:
    void slotContextMenuRequested(const QPoint& position);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    /// Every active picture in numbering order.
    std::vector<RpqNode*> activePictures() const;
    void panBy(const QPoint& distance);
    void zoomIntoBand(const QPoint& release);
    void addHeadingLines(RpqNode* picture);
    /// The page number the page head shows, counted per module when the page layout asks for it.
    int headPageNumber(RpqNode* picture, int page);
    QRectF printRect(QVX_QT_Painter& painter, RpqNode* picture);

    RpqNode* currentPicture_ = nullptr;
    bool hold_ = false;
    QRect pictureRect_;
    int panState_ = 0;
};

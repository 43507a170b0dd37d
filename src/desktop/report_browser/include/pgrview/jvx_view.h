#pragma once
// The graphic page view: the report's active pictures one at a time, each fitted into the window, with zoom,
// panning by the middle button, an area zoom by dragging, the picture combo of the tool bar and the status
// of the picture's size and paper. It prints one picture a page and copies a picture to the clipboard.
//
// Pictures are numbered from 1 in the order of the picture tree: its top-level entries, each with its picture
// list; only pictures active in the picture tree count.

#include <QRect>
#include <QTimer>
#include <cstdint>
#include <vector>

#include "pgrview/base_view.h"

class QFocusEvent;
class JvxView;
class QPaintEvent;
class RpqFile;

/// The frames an animation selection plays: `first` to `last`, exchanged when `last` is smaller.
std::vector<int> animationRange(int first, int last);
/// The frames of a range the user typed: as animationRange, with each end held to the pictures 1 to
/// `pictureCount`, so that no number typed makes more frames than there are pictures.
std::vector<int> animationRangeOfPictures(int first, int last, int pictureCount);
/// The frames of the active pictures of a top-level entry: from its first active picture's number, one more
/// for each further active one; the single frame -1 without an active picture.
std::vector<int> animationFramesOfEntry(const JvxView& view, RpqNode* entry);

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
    bool printPage(QVX_QT_Painter& painter, int page, QVX_QT_PrintInfo* info) override;
    /// Whether the margins and the page head leave room for the picture of page `page` on the paper and in the
    /// orientation it prints on; where not, the run of `info` is told why, or a preview shows it. A picture without
    /// frame, which takes the whole paper, always has room.
    bool hasRoomForPicture(int page, QVX_QT_PrintInfo& info);

    /// The picture numbered `number`; null outside the numbering.
    RpqNode* nthPicture(int number) const;
    /// The picture's number; the count for a picture outside the numbering, 0 for null.
    int pictureIndex(const RpqNode* picture) const;
    void countPictures();
    void fillPictureCombo();
    /// Shows picture `number`, clamped to the numbering; nothing changes without pictures.
    void setPicture(int number);

    /// Plays the animation frames (all pictures when none are chosen) over and over, one each
    /// `PgrInit::animationPause` ms, until `stopAnimation`; nothing with fewer than two pictures. It returns at
    /// once: a timer shows the frames, so the window stays free to close or reload meanwhile.
    void animate();
    void stopAnimation();
    bool isAnimating() const { return framesLeft_ > 0; }
    /// Offers Start or Stop, which every report window shares, as this view plays or not: for the window that has
    /// just become the current one, and on each start and stop.
    void updateAnimationCommands() const;
    const std::vector<int>& animationFrames() const { return animationFrames_; }
    /// The frames to play, all pictures when empty; a playing animation goes on from the first of them.
    void setAnimationFrames(std::vector<int> frames);
    /// Plays the active pictures of the picture-bearing `entry`, as they are at each frame, wherever it is moved.
    void setAnimationEntry(RpqNode* entry);

    /// Keeps the view from showing a picture while the picture tree is rebuilt.
    void holdPicture();
    /// Shows the current picture number again after a rebuild.
    void releasePicture();
    /// Shows the node's picture, or a module's or chapter group's first active one; nothing while held.
    void showPictureOf(RpqNode* node);
    /// Fills the picture combo, then shows the node's picture.
    void syncAndShowPictureOf(RpqNode* node);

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
    /// The picture's size in mm on the page it prints on; fitting it marks a picture that turns to fit.
    QSizeF printedSizeMM(RpqNode& picture);
    void showNextFrame();
    /// The frames the next one is taken from: the chosen entry's pictures, the chosen frames or all pictures.
    std::vector<int> playedFrames() const;
    /// A chosen entry whose pictures play, and the file and reader position it was read from, by which it is found
    /// again once its file is read again. They are kept by their serials: the entry and its file may have gone, and
    /// others been made in their place.
    struct ChosenEntry {
        std::uint64_t node = 0;
        std::uint64_t file = 0;
        int position = 0;
    };
    /// The entry of `entries` that is the chosen one, or was read from the same place of the same file; null for none.
    static RpqNode* chosenEntry(const std::vector<RpqNode*>& entries, const ChosenEntry& chosen);

    RpqNode* currentPicture_ = nullptr;
    bool hold_ = false;
    QRect pictureRect_;
    int panState_ = 0;
    int framesLeft_ = 0;
    std::vector<int> animationFrames_;
    /// The chosen entry, none for `animationFrames_`.
    ChosenEntry animationEntry_;
    std::size_t nextFrame_ = 0;
    QTimer animationTimer_;
};

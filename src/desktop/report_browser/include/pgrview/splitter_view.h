#pragma once
// The splitters of the report window's page views, and the rules of the commands that act on the views: zoom
// steps, picture rotation and the page frame style.

#include "qvx/qt/splitter.h"

class BaseView;
class PgrDoc;

/// A vertical splitter of two page views; the bottom one starts hidden.
class SplitterView : public QVX_QT_Splitter {
    Q_OBJECT

  public:
    SplitterView(QWidget* parent, const char* name);
    BaseView* topView() const { return top_; }
    BaseView* bottomView() const { return bottom_; }

  protected:
    /// Takes the two views (children of the splitter) and hides the bottom one.
    void setViews(BaseView* top, BaseView* bottom);

  private:
    BaseView* top_ = nullptr;
    BaseView* bottom_ = nullptr;
};

/// The two graphic views "top_jvxview" and "bot_jvxview".
class JvxSplitter : public SplitterView {
    Q_OBJECT

  public:
    JvxSplitter(PgrDoc* document, QWidget* parent, const char* name);
};

/// The two text views "top_rpqview" and "bot_rpqview".
class RpqSplitter : public SplitterView {
    Q_OBJECT

  public:
    RpqSplitter(PgrDoc* document, QWidget* parent, const char* name);
};

/// How a splitter shows its views.
enum class SplitState { single = 0, aboveEachOther = 1, sideBySide = 2 };
SplitState splitState(const SplitterView& splitter);
/// Shows both views one above the other (`aboveEachOther`) or side by side; `single` hides the view
/// without the focus when both are shown.
void splitView(SplitterView& splitter, SplitState mode);

/// The zoom of "Zoom In" and "Zoom Out" from the zoom in percent (fit modes use the effective factor).
int zoomPlus(int zoom, double factor);
int zoomMinus(int zoom, double factor);
/// A rotation in degrees turned by `delta`, kept in 0 .. 359.
int rotated(int rotation, int delta);

/// The page frame styles of the menu "Page Frame".
enum class PageStyle { white, withFrame, ztvk };
/// The print flags with the frame style.
int pageStyleFlags(int flags, PageStyle style);

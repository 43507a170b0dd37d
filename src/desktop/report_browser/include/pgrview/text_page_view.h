#pragma once
// What the report window asks of a text page view beyond the common page view: its display switches, the
// selection and the text cursor, the edit marks, formatting and showing entries. The text page view derives
// from it.

#include <QStringList>

#include "pgrview/base_view.h"

/// Display switches of a text view.
namespace DisplayFlag {
inline constexpr int echo = 0x01;  ///< "Control of Input"
inline constexpr int errors = 0x02;
inline constexpr int warnings = 0x04;
inline constexpr int statistics = 0x08;
inline constexpr int contents = 0x10;  ///< the report has a table of contents
inline constexpr int legends = 0x20;
}  // namespace DisplayFlag

class TextPageView : public BaseView {
    Q_OBJECT

  public:
    /// The view follows the line and page-break edits that another view of `document` makes.
    TextPageView(PgrDoc* document, QWidget* parent, const char* name);

    virtual int displayFlags() const = 0;
    virtual void setDisplayFlags(int flags) = 0;
    /// 3 or more while a selection exists.
    virtual int selectionMode() const = 0;
    virtual int markCount() const = 0;
    /// The number of report lines that carry the inserted or the removed mark, kept as the edits happen.
    virtual int modifiedLineCount() const = 0;
    /// Whether the text cursor is valid and stands on a picture line.
    virtual bool cursorOnPicture() const = 0;
    /// The node of the text cursor's line; null without a valid cursor.
    virtual RpqNode* cursorNode() const = 0;
    /// Lays the pages out again from the module of `from` to that of `to` (everything for two nulls).
    virtual void formatPages(RpqNode* from, RpqNode* to) = 0;
    /// Re-paginates from `node`'s module to `previous`'s, then shows `node`.
    virtual void formatAndShow(RpqNode* node, RpqNode* previous) = 0;
    virtual void showNode(RpqNode* node) = 0;
    virtual void setCurrentPage(int page) = 0;
    /// The lines a text export writes for `page`, with a listing of each picture's primitives when asked.
    virtual QStringList exportLines(int page, bool primitives) const = 0;
    /// Remembers the vertical scroll value, for the deferred restore after a reload.
    virtual void saveScrollPosition() = 0;

  public slots:
    virtual void slotClearCachedPages() = 0;
    /// Lays out anew, with this view's own display settings, the pages that an edit in `edited` changed.
    void slotFollowEdit(TextPageView* edited, RpqNode* from, RpqNode* to);

  signals:
    void signalActived(TextPageView* view);
    void signalPrepareActions();
    void signalLineClicked(RpqNode* node);
};

/// Posted to a text view after a reload: scroll back to the remembered position.
namespace ViewEvent {
inline constexpr int restoreScroll = 1053;
}

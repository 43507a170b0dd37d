#pragma once
// The text page view: the report's text chapters as a column of printed pages at the current zoom, 20 pixels
// apart on a dark grey ground. It keeps no page's lines: formatting records where each page starts, and the
// lines of a page are built on demand into one of three cached page objects, which painting, printing and the
// mouse share.

#include <QColor>
#include <QRectF>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "pgrview/rpq_page.h"
#include "pgrview/text_page_view.h"

class LineTip;
class QTimer;
class QVX_QT_Action;
class QVX_QT_Painter;
class QVX_QT_PrintInfo;
struct TagEditPlace;

/// A place on the text pages: page from 1, laid-out line and column from 0; -1 for none.
struct TextPosition {
    int page = -1;
    int line = -1;
    int column = -1;
    bool valid = false;
};

class RpqView : public TextPageView {
    Q_OBJECT

  public:
    RpqView(PgrDoc* document, QWidget* parent, const char* name);
    ~RpqView() override;

    // Two switches shared by every text view: headings and table rows in Arial, and blanks in table cells
    // shown as "~".
    static bool useArial() { return useArial_; }
    static bool showBlanks() { return showBlanks_; }

    void initView(ViewHost* host, QVX_T_Print* print) override;
    void gotoPage(int page) override;
    void relayout() override;
    void updateScrollBars() override;
    void computeLayout() override;
    void updateStatus() override;
    bool preparePrinter(QVX_QT_PrintInfo* info) override;
    /// Draws a laid-out page on the viewport, a printer or into the RTF writer; false for a page below 1.
    bool printPage(QVX_QT_Painter& painter, int page, QVX_QT_PrintInfo* info) override;

    int displayFlags() const override { return displayFlags_; }
    void setDisplayFlags(int flags) override { displayFlags_ = flags; }
    int selectionMode() const override { return selectionMode_; }
    int markCount() const override { return markCount_; }
    int modifiedLineCount() const override { return modifiedLines_; }
    bool cursorOnPicture() const override;
    RpqNode* cursorNode() const override;
    void formatPages(RpqNode* from, RpqNode* to) override;
    void formatAndShow(RpqNode* from, RpqNode* to) override;
    void showNode(RpqNode* node) override;
    void setCurrentPage(int page) override;
    void saveScrollPosition() override;
    /// The page's lines as a text export writes them: pictures by name (with their primitives when asked),
    /// no page-break markers and no page-head stamps of the input echo.
    QStringList exportLines(int page, bool primitives) const override;
    void setPageCount(int count);

    /// The laid-out lines of a page through the page cache; page 0 marks every cached page invalid.
    const std::vector<RpqPageLine>& pageLines(int page) const;
    /// The laid-out line, or null outside the page.
    const RpqPageLine* lineRecord(int page, int line) const;
    /// The page-bearing node whose pages hold `page`; null when none does.
    RpqNode* chapterOfPage(int page) const;
    /// The content y of a laid-out line in viewport pixels.
    int lineOffset(int page, int line);
    /// Makes sure the report has a table of contents.
    void insertContents();
    /// Removes the table of contents and its display switch.
    void removeContents();

    /// Inserts a blank line or a page break before the line at the cursor (after the entry before an entry's
    /// title); false, with a message, where nothing can go.
    bool insertLine(bool pageBreak);
    /// Removes an inserted line at the cursor for good, hides a line of the report; false, with a message,
    /// for a line that cannot go.
    bool deleteLine();
    /// Switches the page breaks of the current entry (or of all) off or on and says how many changed.
    int switchPageBreaks(bool all, bool active);
    /// Deletes every word mark of the report.
    void removeAllMarks();
    /// Removes every inserted line and shows every hidden line again.
    void undoAllModifications();

    /// The selected text, laid out afresh, as plain lines or prepared for a spreadsheet: empty where its lines are;
    /// nothing without a selection or where it takes no line (pictures only).
    std::optional<QString> selectedText(bool spreadsheet) const;
    void selectAll();
    /// Selects page `page`, or the current page for 0.
    void selectPage(int page);
    /// Selects the caption's (with `module`, the module's) section at the cursor.
    void selectSection(bool module);
    /// Selects the column of the word at the cursor down to the end of its table.
    void selectColumn();
    /// Opens a line editor or a list on the edit field at the position, if there is one; `point` is where the
    /// viewport was pressed.
    void openTagEditor(QPoint point, int page, int line, int column);
    /// Where the page shows the line an editor was opened on (`place` moved there when a line edit moved the
    /// line while the editor was open); false when no page shows it any more.
    bool findOpenedLine(TagEditPlace& place) const;

    int pageStride() const { return pageStride_; }
    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }
    int formatState() const { return formatState_; }
    const TextPosition& cursor() const { return cursor_; }
    /// Puts the text cursor on the position; repaints when it moved.
    void setCursor(int page, int line, int column, RpqNode* node);
    const TextPosition& selectionStart() const { return selectionStart_; }
    const TextPosition& selectionEnd() const { return selectionEnd_; }
    /// Sets the selection from `start` to `end` and its mode (3 finished, 4 a word).
    void setSelection(const TextPosition& start, const TextPosition& end, int mode);
    /// The last search hit, painted yellow: page, line, column, length.
    void setLastHit(int page, int line, int column, int length);
    const TextPosition& lastHit() const { return lastHit_; }
    int lastHitLength() const { return lastHitLength_; }

    /// Searches the laid-out pages for `text` (kind text) or the next message of the kind, from where `flags`
    /// say; a hit becomes the last hit and is scrolled into view, else the user is told. `deactivated` counts
    /// inactive entries holding messages of the kind, for the message.
    void search(const QString& text, int kind, int flags, int deactivated);
    /// The text's match in a page from `line` and `column` (tag-free characters): the number of characters
    /// matched, and `line` and `column` set to it; 0 for none.
    static int searchTextInPage(const QString& text, int flags, int& column, int& line,
                                const std::vector<RpqPageLine>& lines);
    /// The next message of the kind in a page: the length of its first line's text with `line` set to it; -1
    /// for none. On the `positioned` page the search begins after (backward: above) `line`.
    static int searchMessageInPage(bool errors, int flags, bool positioned, int& line,
                                   const std::vector<RpqPageLine>& lines);
    bool isCursorLine(int page, int line) const;
    bool isSelectedLine(int page, int line) const;

    /// The page, line and column under a viewport point (parts -1 where there is none; the page is not held
    /// to the page count).
    TextPosition positionAt(const QPoint& point) const;
    /// The report line shown at the position, when it belongs to the position's chapter; its chapter, page
    /// node and laid-out text.
    RpqLine* itemAt(const TextPosition& position, RpqNode** chapter, RpqNode** pageNode, QString* text) const;
    /// The page node shown at the position; in a row of pictures the picture under the column.
    RpqNode* nodeAt(const TextPosition& position) const;
    RpqNode* pictureAt(const TextPosition& position) const;
    /// The word at the cursor (or the single-line selection) in the tag-free `text`: its first column, -1 for
    /// none.
    int wordAt(QString& word, const QString& text) const;
    /// Puts the selection's ends in order when it is being dragged or finished.
    void normalizeSelection();
    /// Sets the text-page actions for the position of the last press.
    void updateActions() override;
    QVX_QT_Action* markAction() const { return markAction_; }
    QVX_QT_Action* unmarkAction() const { return unmarkAction_; }

  public slots:
    void slotSaveCurrentPage();
    void slotZoomChanged();
    void slotClearCachedPages() override;
    void slotChangeFont();
    void slotChangeBlank();
    void slotSetValueVScroll(int value) override;
    void slotContextMenuRequested(const QPoint& point);
    void slotMark();
    void slotUnmark();
    void slotMouseScroll();
    /// Takes the value of the editor that sent the signal into the report line and the document's edits.
    void slotAcceptTemplateEdit();

  protected:
    void customEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

  private:
    struct PagePainting;

    RpqPage& cacheSlot(int index) const;
    /// The run of picture lines with the same y around `line`: first index and length.
    std::pair<int, int> pictureRun(const std::vector<RpqPageLine>& lines, int line) const;
    /// The line index under a content offset of the page; -1 above the first line or below the last.
    int lineAt(int page, int y) const;
    int columns() const;
    void clearSelection();
    void dragSelectionTo(const QPoint& point);
    void zoomToBand(const QPoint& release);
    void drawLine(PagePainting& paint, const RpqPageLine& line, int index);
    void drawPictureLine(PagePainting& paint, const RpqPageLine& line, int index);
    void drawTextLine(PagePainting& paint, const RpqPageLine& line, int index);
    void drawTableRow(PagePainting& paint, const RpqPageLine& line, const QString& text, double height);
    void showHit(int page, int line);
    /// Re-paginates `entry` after a line edit and puts the cursor back.
    void finishLineEdit(RpqNode* entry);
    /// Re-paginates `from` to `to` after a line or page-break edit, and has the other views follow.
    void formatEditedPages(RpqNode* from, RpqNode* to);
    void countModifiedLines();
    /// Makes a finished selection, shows it and tells the window.
    void selectRange(const TextPosition& start, const TextPosition& end);
    int pageLineCount() const;
    void showNotFound(const QString& text, int kind, bool backward, int deactivated);

  public:
    /// Draws a line's text with its markup from column `first` over `count` columns; unless `endsLine` is
    /// false (a table cell), its last piece ends the line.
    void drawTaggedText(QVX_QT_Painter& painter, QPointF point, const QString& text, int first, int count, bool raw,
                        bool endsLine = true);
    /// Draws a tag-free piece of text in the current text box, `offset` columns in.
    void drawSegment(QVX_QT_Painter& painter, QPointF point, const QString& text, int first, int count, int offset,
                     bool lineEnd);

  private:
    /// Writes the last piece of an RTF line, already escaped, and ends the line: the pieces of the next line lay out
    /// by their own text.
    void endRtfLine(const QString& written);
    inline static bool useArial_ = false;
    inline static bool showBlanks_ = false;

    /// The pages built last; reading a page fills the cache, so it changes under const access.
    mutable std::array<std::unique_ptr<RpqPage>, 3> pageCache_;
    bool keepCurrentPage_ = false;
    int formatState_ = -1;
    int savedScrollPosition_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int pageStride_ = 0;
    int displayFlags_ = 0;
    int selectionMode_ = 0;
    int markCount_ = 0;
    int modifiedLines_ = 0;
    TextPosition cursor_;
    TextPosition selectionStart_;
    TextPosition selectionEnd_;
    TextPosition lastHit_;
    std::unique_ptr<LineTip> lineTip_;
    QTimer* scrollTimer_ = nullptr;
    QVX_QT_Action* markAction_ = nullptr;
    QVX_QT_Action* unmarkAction_ = nullptr;
    int lastHitLength_ = 0;
    bool runTemplateAfterEdit_ = false;

    // Painting state of the page being drawn.
    double textScale_ = 1.0;
    double selectionLeft_ = -1;
    double selectionRight_ = -1;
    double boxWidth_ = 0;
    double boxHeight_ = 0;
    int boxAlign_ = 0;
    /// Whether the RTF line being written has had right-to-left text: a word processor lays the pieces after it out
    /// as one line with it.
    bool rtfLineRightToLeft_ = false;
    QColor lastFillColor_;
};

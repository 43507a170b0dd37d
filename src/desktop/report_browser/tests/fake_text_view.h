/*
 * Getters answer from public fields that a test sets beforehand, while most of the overridden
 * actions add their name to one list, so a test can check which calls came and in what order.
 * These overrides paginate nothing and draw nothing. The splitter builds both views itself and
 * hands them back as fakes, which lets a test reach the fields and the call list of either one.
 */
#pragma once
// A text page view that only keeps what the report window sets and asks, for the window's tests; and the
// splitter that holds two of them.

#include <QStringList>

#include "pgrview/splitter_view.h"
#include "pgrview/text_page_view.h"

namespace pgrview_test {

class FakeTextView : public TextPageView {
    Q_OBJECT

  public:
    using TextPageView::TextPageView;

    int displayFlags() const override { return flags; }
    void setDisplayFlags(int value) override { flags = value; }
    int selectionMode() const override { return selection; }
    int markCount() const override { return marks; }
    int modifiedLineCount() const override { return modifiedLines; }
    bool cursorOnPicture() const override { return onPicture; }
    RpqNode* cursorNode() const override { return cursor; }
    // Keeps the first node besides the call's name; the second is not recorded.
    void formatPages(RpqNode* from, RpqNode*) override {
        calls << QStringLiteral("formatPages");
        formattedFrom = from;
    }
    void formatAndShow(RpqNode*, RpqNode*) override { calls << QStringLiteral("formatAndShow"); }
    void showNode(RpqNode*) override { calls << QStringLiteral("showNode"); }
    void relayout() override { calls << QStringLiteral("relayout"); }
    void setCurrentPage(int page) override { currentPage_ = page; }
    void saveScrollPosition() override { calls << QStringLiteral("saveScrollPosition"); }
    QStringList exportLines(int page, bool) const override { return {QStringLiteral("line of page %1").arg(page)}; }
    // Listed without the slot prefix, so a test has to look for clearCachedPages.
    void slotClearCachedPages() override { calls << QStringLiteral("clearCachedPages"); }

    // Stands in for a pagination, since formatPages above leaves the count as it is.
    void setPageCountForTest(int count) { pageCount_ = count; }

    int flags = 0;
    int selection = 0;
    int marks = 0;
    int modifiedLines = 0;
    bool onPicture = false;
    RpqNode* cursor = nullptr;
    RpqNode* formattedFrom = nullptr;  ///< where the last re-pagination began
    QStringList calls;
};

class FakeTextSplitter : public SplitterView {
    Q_OBJECT

  public:
    FakeTextSplitter(PgrDoc* document, QWidget* parent) : SplitterView(parent, "rpq_splitter") {
        auto* top = new FakeTextView(document, this, "top_rpqview");
        auto* bottom = new FakeTextView(document, this, "bot_rpqview");
        addWidget(top);
        addWidget(bottom);
        setViews(top, bottom);
    }
    // The static cast holds because the constructor passes only FakeTextView objects to setViews.
    FakeTextView* top() const { return static_cast<FakeTextView*>(topView()); }
    FakeTextView* bottom() const { return static_cast<FakeTextView*>(bottomView()); }
};

}  // namespace pgrview_test

// The search commands of the report windows: the dialog, the tool-bar history, searching again, the next
// error or warning, and the direction that every search shares.

#include <QApplication>
#include <QMessageBox>

#include "pgrview/pgr_doc.h"
#include "pgrview/pgr_view.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_view.h"
#include "pgrview/search_dialog.h"
#include "pgrview/text_search.h"
#include "qvx/qt/action.h"
#include "qvx/qt/combo_box.h"
#include "qvx/qt/message_box.h"
#include "qvx/qt/pictures.h"

namespace {

/// The search dialog stands this far from its window's right edge and top.
constexpr int dialog_right_margin = 20;
constexpr int dialog_top = 50;
constexpr int icon_size = 16;

/// The actions that follow the direction, with their icons and texts each way.
struct DirectionRow {
    QVX_QT_Action** action;
    int forwardIcon;
    int backwardIcon;
    const char* forwardText;
    const char* backwardText;
};

// The rows hold the addresses of the window's static action pointers, so slotSearchDirection sees
// the pointers as they are when it runs, not as they were at start-up. A row with null texts
// changes its icon alone.
const DirectionRow direction_rows[] = {
    {&PgrView::actionSearchDirection, 2722, 2723, nullptr, nullptr},
    {&PgrView::actionSearchText, 2724, 2725, QT_TRANSLATE_NOOP("PgrView", "Search Text Foreward"),
     QT_TRANSLATE_NOOP("PgrView", "Search Text Backward")},
    {&PgrView::actionSearchErrors, 2726, 2727, QT_TRANSLATE_NOOP("PgrView", "Search Errors Foreward"),
     QT_TRANSLATE_NOOP("PgrView", "Search Errors Backward")},
    {&PgrView::actionSearchWarnings, 2728, 2729, QT_TRANSLATE_NOOP("PgrView", "Search Warnings Foreward"),
     QT_TRANSLATE_NOOP("PgrView", "Search Warnings Backward")},
};

/// What differs between the error and the warning search.
struct MessageSearch {
    unsigned mark;
    int displayFlag;
    // Address of the static pointer to the show/hide action. The pointer itself may be null, and
    // searchMessages then asks nothing before it searches.
    QVX_QT_Action** toggle;
    const char* caption;
    const char* none;
    const char* hidden;
    const char* show;
};

const MessageSearch error_search = {RpqFlag::errors, DisplayFlag::errors, &PgrView::actionToggleErrors,
                                    QT_TRANSLATE_NOOP("PgrView", "Search Errors..."),
                                    QT_TRANSLATE_NOOP("PgrView", "The file does not contain any error."),
                                    QT_TRANSLATE_NOOP("PgrView", "All errors are hidden, but for searching the errors must be displayed."),
                                    QT_TRANSLATE_NOOP("PgrView", "Show all errors and start searching?")};
const MessageSearch warning_search = {RpqFlag::warnings, DisplayFlag::warnings, &PgrView::actionToggleWarnings,
                                      QT_TRANSLATE_NOOP("PgrView", "Search Warnings..."),
                                      QT_TRANSLATE_NOOP("PgrView", "The file does not contain any warning."),
                                      QT_TRANSLATE_NOOP("PgrView", "All warnings are hidden, but for searching the warnings must be displayed."),
                                      QT_TRANSLATE_NOOP("PgrView", "Show all warnings and start searching?")};

int directionFlag() { return PgrView::searchBackward ? SearchBackward : 0; }

}  // namespace

// With `frontOnly` the result is null unless the text page is shown; without it a search also
// reaches a text view that stands behind another page. The cast gives null for a missing view as
// well as for one that is no RpqView, so callers need a single test.
RpqView* PgrView::searchedView(bool frontOnly) const {
    if (frontOnly && shownPage() != textPage) return nullptr;
    return qobject_cast<RpqView*>(currentTextView());
}

// Does not look for an older copy of the text: a caller that wants it listed once removes that
// copy first.
void PgrView::remember(const QString& text) {
    if (!boxSuchen) return;
    boxSuchen->insertItem(0, text);
    boxSuchen->setCurrentIndex(0);
}

void PgrView::slotSearch() {
    // The dialog is made once, for the window active at that moment, and is placed just this first
    // time. With a window at x 100 that is 1000 wide and a dialog 300 wide, it stands at 100 +
    // 1000 - 20 - 300 = 780.
    if (!searchDlg) {
        QWidget* window = QApplication::activeWindow();
        if (!window) return;
        searchDlg = new SearchDlg(window, "pgr_suchen");
        const QRect frame = window->geometry();
        searchDlg->move(frame.x() + frame.width() - dialog_right_margin - searchDlg->sizeHint().width(),
                        frame.y() + dialog_top);
        searchDlg->show();
    }
    searchDlg->initSearch(searchBackward, boxSuchen);
    // exec() runs an event loop of its own, so the pointer is tested again before the dialog's
    // fields are read.
    if (searchDlg->exec() != QDialog::Accepted || !searchDlg) return;
    // slotSearchDirection flips the shared direction, so it is called just when the dialog's
    // choice differs; an unconditional call would reverse a direction that already matched.
    if (bool(searchDlg->searchFlags() & SearchBackward) != searchBackward) slotSearchDirection();
    // The text in the box may not be in its list yet. Inserted before the new one it ends at index
    // 1: "abc" in the box and "xyz" from the dialog give xyz, abc.
    if (boxSuchen && !boxSuchen->currentText().isEmpty()) boxSuchen->insertItem(0, boxSuchen->currentText());
    remember(searchDlg->searchText());
    if (RpqView* view = searchedView(false))
        view->search(searchDlg->searchText(), searchDlg->searchKind(), searchDlg->searchFlags(), 0);
}

void PgrView::slotSearchDirection() {
    // Without the actions the direction stays too, so the icons and `searchBackward` cannot drift
    // apart.
    if (!actionsAvailable()) return;
    for (const DirectionRow& row : direction_rows) {
        QVX_QT_Action* action = *row.action;
        if (!action) continue;
        // `searchBackward` still holds the old direction here, so true picks the forward icon and
        // text. The flip has to stay behind the loop.
        action->setIcon(qvx_qt_icon(searchBackward ? row.forwardIcon : row.backwardIcon, icon_size));
        if (row.forwardText) action->setText(tr(searchBackward ? row.forwardText : row.backwardText));
    }
    searchBackward = !searchBackward;
}

void PgrView::slotSearchText(int index) {
    if (index < 0 || !boxSuchen) return;
    const QString text = boxSuchen->itemText(index);
    if (!text.isEmpty())
        if (RpqView* view = searchedView(false)) view->search(text, SearchKindText, directionFlag(), 0);
    // Index 0 is on top already. With a, b, c in the list and index 2, c is taken out and put back
    // in front: c, a, b.
    if (index > 0) {
        boxSuchen->removeItem(index);
        remember(text);
    }
}

void PgrView::slotSearchText() {
    RpqView* view = searchedView(true);
    if (!view || !boxSuchen) return;
    const QString text = boxSuchen->currentText();
    if (text.isEmpty()) return;
    view->search(text, SearchKindText, SearchContinue | directionFlag(), 0);
    // `text` is a copy, so it outlasts the removal of its entry. The match respects case, so
    // "Error" and "error" stay separate entries; without the removal a repeated search would list
    // its text twice.
    if (const int old = boxSuchen->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive); old >= 0)
        boxSuchen->removeItem(old);
    remember(text);
}

void PgrView::slotSearchErrors() { searchMessages(true); }

void PgrView::slotSearchWarnings() { searchMessages(false); }

void PgrView::searchMessages(bool errors) {
    RpqView* view = searchedView(true);
    if (!view || !document_ || !document_->rpqModel()) return;
    const MessageSearch& kind = errors ? error_search : warning_search;
    RpqModel& model = *document_->rpqModel();
    // `marked` decides whether there is anything to search for; `deactivated`, the marked nodes
    // without the active flag, goes to the search as its last argument.
    int marked = 0;
    int deactivated = 0;
    for (const QModelIndex& index : model.allIndexesInOrder()) {
        const RpqNode* node = model.nodeOf(index);
        if (!node || !node->is(kind.mark)) continue;
        ++marked;
        if (!node->is(RpqFlag::active)) ++deactivated;
    }
    if (marked == 0) {
        QVX_QT_MessageBox::information(this, tr(kind.caption), tr(kind.none), QMessageBox::Ok);
        return;
    }
    // Hidden messages have to be displayed before the search starts. An answer other than Yes ends
    // the command and leaves the display as it was.
    if (*kind.toggle && !(*kind.toggle)->isChecked()) {
        const int answer = QVX_QT_MessageBox::question(this, tr(kind.caption),
                                                       tr(kind.hidden) + QStringLiteral("\n\n") + tr(kind.show),
                                                       QMessageBox::Yes, QMessageBox::Cancel);
        if (answer != QMessageBox::Yes) return;
        toggleDisplayFlag(kind.displayFlag);
    }
    view->search(QString(), errors ? SearchKindErrors : SearchKindWarnings, SearchContinue | directionFlag(),
                 deactivated);
}

// Searching the text pages: a text (letter case and blanks do not matter) or the next error or warning
// message, forward or backward, from the cursor, around the report or over all of it.

#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_page.h"
#include "pgrview/rpq_view.h"
#include "pgrview/text_search.h"
#include "qvx/qt/message_box.h"
#include "qvx/t/markup.h"
#include "qvx/t/print.h"
#include "window/busy_cursor.h"

namespace {

/// The space above the page's first line when a hit is scrolled to the page top.
constexpr int hit_margin_px = 20;

/// The text a search reads: the input echo as it stands, every other line without its markup.
QString searchedText(const RpqPageLine& line) {
    return line.code == PageLineCode::echo ? line.text : qvx_t_removeTags(line.text);
}

bool isPicture(const RpqPageLine& line) { return line.code == PageLineCode::picture; }
bool isBreakMarker(const RpqPageLine& line) { return line.code == PageLineCode::separator; }

/// The line below `line` that a forward search goes on with; -1 at a page-break marker or the page end.
int nextSearchLine(const std::vector<RpqPageLine>& lines, int line) {
    for (int at = line + 1; at < static_cast<int>(lines.size()); ++at) {
        if (isBreakMarker(lines[at])) return -1;
        if (!isPicture(lines[at])) return at;
    }
    return -1;
}

/// The line above `line` that a backward search goes on with: neither empty nor a picture; -1 at the top.
int previousSearchLine(const std::vector<RpqPageLine>& lines, int line) {
    for (int at = std::min(line, static_cast<int>(lines.size())) - 1; at >= 0; --at)
        if (!isPicture(lines[at]) && !searchedText(lines[at]).isEmpty()) return at;
    return -1;
}

bool onlyBlanksFrom(const QString& text, int from) {
    return std::all_of(text.begin() + from, text.end(), [](QChar c) { return rpqIsBlank(c); });
}

/// The fewest line characters a match of `wanted` spans: its characters but the blanks after its first.
int shortestMatch(const QString& wanted) {
    if (wanted.isEmpty()) return 0;
    return 1 + static_cast<int>(std::count_if(wanted.begin() + 1, wanted.end(), [](QChar c) { return !rpqIsBlank(c); }));
}

/// The length of the match of `wanted` at `position` of `text` (blanks insignificant, letters lowered); 0
/// for none. The match ends at the last line character matched, so trailing blanks of `wanted` add nothing,
/// also where the line ends before them.
int matchAt(const QString& text, int position, const QString& wanted) {
    if (wanted.isEmpty() || text[position].toLower() != wanted[0].toLower()) return 0;
    int last = position;
    for (int want = 1; want < wanted.size(); ++want) {
        int at = last + 1;
        if (at >= text.size()) {
            if (onlyBlanksFrom(wanted, want)) break;
            return 0;
        }
        if (!(rpqIsBlank(wanted[want]) && rpqIsBlank(text[at]))) {
            while (want < wanted.size() && rpqIsBlank(wanted[want])) ++want;
            if (want >= wanted.size()) break;
            while (at < text.size() && rpqIsBlank(text[at])) ++at;
            if (at >= text.size() || text[at].toLower() != wanted[want].toLower()) return 0;
        }
        last = at;
    }
    return last - position + 1;
}

bool isMessage(const RpqPageLine& line, int code) { return line.code == code; }
bool beginsMessage(const RpqPageLine& line) { return line.text.startsWith(QLatin1Char('+')); }

/// The first line of the message that holds `found`: the nearest line of its run, up from it, that begins
/// with "+", else the run's first line; -1 when the run reaches the page top without one (the message began
/// on an earlier page).
int messageStart(const std::vector<RpqPageLine>& lines, int found, int code) {
    int first = found;
    for (int at = found; at >= 0; --at) {
        if (isPicture(lines[at])) continue;
        if (!isMessage(lines[at], code)) return first;
        if (beginsMessage(lines[at])) return at;
        first = at;
    }
    return -1;
}

}  // namespace

int RpqView::searchTextInPage(const QString& wanted, int flags, int& column, int& line,
                              const std::vector<RpqPageLine>& lines) {
    const bool backward = flags & SearchBackward;
    const int count = static_cast<int>(lines.size());
    int at = line;
    int from = column;
    if ((flags & SearchFullText) && !(flags & SearchContinue)) {
        at = backward ? previousSearchLine(lines, count) : nextSearchLine(lines, -1);
        if (at >= 0) from = backward ? searchedText(lines[at]).size() - 1 : 0;
    } else if (backward) {
        --from;
    }
    if (wanted.isEmpty()) return 0;
    // A line with fewer characters left than a match needs holds none; blanks of `wanted` need none.
    const int shortest = shortestMatch(wanted);
    while (at >= 0 && at < count) {
        const QString text = isPicture(lines[at]) ? QString() : searchedText(lines[at]);
        if (!backward) {
            from = std::max(from, 0);
            if (text.size() - from >= shortest)
                for (int position = from; position < text.size(); ++position)
                    if (const int length = matchAt(text, position, wanted)) {
                        column = position;
                        line = at;
                        return length;
                    }
            at = nextSearchLine(lines, at);
            from = 0;
        } else {
            from = std::min(from, static_cast<int>(text.size()) - 1);
            if (from + 1 >= shortest)
                for (int position = from; position >= 0; --position)
                    if (const int length = matchAt(text, position, wanted)) {
                        column = position;
                        line = at;
                        return length;
                    }
            at = previousSearchLine(lines, at);
            from = at >= 0 ? searchedText(lines[at]).size() - 1 : 0;
        }
    }
    return 0;
}

int RpqView::searchMessageInPage(bool errors, int flags, bool positioned, int& line,
                                 const std::vector<RpqPageLine>& lines) {
    const int code = errors ? PageLineCode::error : PageLineCode::warning;
    const int count = static_cast<int>(lines.size());
    if (!(flags & SearchBackward)) {
        int at = positioned ? line + 1 : 0;
        if (positioned && line >= 0 && line < count && isMessage(lines[line], code))
            while (at < count && (isPicture(lines[at]) || (isMessage(lines[at], code) && !beginsMessage(lines[at]))))
                ++at;
        for (; at < count; ++at)
            if (isMessage(lines[at], code)) {
                line = at;
                // An empty message line is still a hit.
                return std::max(static_cast<int>(lines[at].text.size()), 1);
            }
        return -1;
    }
    for (int at = positioned ? std::min(line, count) - 1 : count - 1; at >= 0; --at) {
        if (!isMessage(lines[at], code)) continue;
        const int start = messageStart(lines, at, code);
        if (start < 0) return -1;
        line = start;
        return std::max(static_cast<int>(lines[start].text.size()), 1);
    }
    return -1;
}

namespace {

/// The pages of the report's page-bearing entries in document order.
std::vector<int> pagesInOrder(const std::vector<RpqNode*>& modules) {
    std::vector<int> pages;
    for (const RpqNode* module : modules)
        for (int page = module->startPage; page < module->startPage + module->pageSpan; ++page) pages.push_back(page);
    return pages;
}

/// The length that a page search starts from at the end of `line`.
int endColumn(const std::vector<RpqPageLine>& lines, int line) {
    return line >= 0 && line < static_cast<int>(lines.size()) ? searchedText(lines[line]).size() : 0;
}

}  // namespace

void RpqView::search(const QString& text, int kind, int flags, int deactivated) {
    BusyCursor busy;
    const std::vector<int> pages =
        document_ && document_->rpqModel() ? pagesInOrder(document_->rpqModel()->moduleList()) : std::vector<int>{};
    flags |= SearchIgnoreCase | SearchIgnoreBlanks;
    const bool backward = flags & SearchBackward;
    const bool continuing = (flags & SearchContinue) && lastHitLength_ > 0;
    const int startPage = continuing ? lastHit_.page : std::max(cursor_.page, 1);
    const auto startAt = std::find(pages.begin(), pages.end(), startPage);
    const int count = static_cast<int>(pages.size());
    const int startIndex = startAt == pages.end() ? -1 : static_cast<int>(startAt - pages.begin());
    bool positionedPending = !(flags & SearchFullText);

    const auto searchPage = [&](int page, bool positioned) {
        const std::vector<RpqPageLine>& lines = pageLines(page);
        const int last = static_cast<int>(lines.size()) - 1;
        int line = backward ? last : 0;
        int column = backward ? endColumn(lines, last) : 0;
        bool fromLine = false;
        if (positioned) {
            const int from = continuing ? lastHit_.line : cursor_.line;
            // Without a cursor no line is passed over: the whole page is searched.
            if (from >= 0) {
                fromLine = true;
                line = from;
                // Forward, a text search goes on behind the characters the last hit matched: blanks do not count
                // in a match, so the search text can be longer than its hit, and a hit right behind would be missed.
                if (continuing)
                    column = lastHit_.column + (!backward && kind == SearchKindText ? lastHitLength_ : 0);
                else
                    column = backward ? endColumn(lines, from) : 0;
            }
        }
        const int startColumn = column;
        const int length = kind == SearchKindText
                               ? searchTextInPage(text, flags, column, line, lines)
                               : searchMessageInPage(kind == SearchKindErrors, flags, fromLine, line, lines);
        if (length <= 0) return false;
        setLastHit(page, line, kind == SearchKindText ? column : (continuing ? startColumn : 0), length);
        showHit(page, line);
        return true;
    };

    const int step = backward ? -1 : 1;
    const int first = backward ? count - 1 : 0;
    // The first pass runs from the start page (or the report's end) to the other end.
    for (int at = positionedPending ? startIndex : first; at >= 0 && at < count; at += step) {
        const bool positioned = positionedPending && at == startIndex;
        positionedPending = false;
        if (searchPage(pages[at], positioned)) return;
    }
    // Around the report: from the other end up to the start page, which is searched whole again.
    if (flags & SearchAround)
        for (int at = first; at >= 0 && at < count; at += step) {
            if (searchPage(pages[at], false)) return;
            if (at == startIndex) break;
        }
    setLastHit(-1, -1, -1, 0);
    showNotFound(text, kind, backward, deactivated);
}

void RpqView::showHit(int page, int line) {
    const int pageTop = page >= 2 ? (page - 1) * pageStride_ : 0;
    int offset = hit_margin_px;
    if (print_) {
        const auto px = [this](double mm) { return scaled(static_cast<int>(std::lround(print_->mmToY(mm)))); };
        for (const auto& slot : pageCache_)
            if (slot && slot->pageNumber() == page) offset += px(slot->metrics().usableTop);
        if (lineRecord(page, line))
            offset += lineOffset(page, line) - pageTop + scaled(static_cast<int>(std::lround(print_->lineHeight())));
    }
    int value = pageTop;
    if (offset > viewport()->height()) value += offset - viewport()->height() / 2;
    slotSetValueHScroll(0);
    slotSetValueVScroll(value);
    viewport()->update();
}

void RpqView::showNotFound(const QString& text, int kind, bool backward, int deactivated) {
    QString message = (backward ? tr("Top of file reached.") : tr("End of file reached.")) + QStringLiteral("\n\n");
    if (kind == SearchKindText) {
        message += tr("Search string: \"%1\" could not be found.").arg(text);
    } else {
        const QString what = kind == SearchKindErrors ? tr("errors") : tr("warnings");
        message += tr("No %1 found").arg(what);
        message += deactivated < 1
                       ? QStringLiteral(".")
                       : QStringLiteral(", ") + tr("but it exists several deactivated chapters which contain %1.").arg(what);
    }
    QVX_QT_MessageBox::information(this, tr("Not Found..."), message, QMessageBox::Ok);
}

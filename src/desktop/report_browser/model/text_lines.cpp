// Reading a module's text lines: where each goes, which pages they open, the input echo, the introduction and
// conclusion, and the table cells they take.

#include <QCoreApplication>

#include "module_reader.h"

namespace {

bool isMessage(int code) {
    return code == RpqCode::message || code == RpqCode::messageLine;
}

/// The text after "$ " when the line's second word (after one leading "+" or "-") is "PROG" and a "$" with a
/// blank on each side follows it.
QString programSecondText(const QString& text) {
    QString body = text.trimmed();
    const QStringList words = body.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) return {};
    QString second = words[1];
    if (second.startsWith(QLatin1Char('+')) || second.startsWith(QLatin1Char('-'))) second.remove(0, 1);
    if (second != QLatin1String("PROG")) return {};
    // The search starts at "PROG", so an earlier " $ " is ignored: "1 +PROG X $ Title" gives
    // "Title".
    const int dollar = text.indexOf(QStringLiteral(" $ "), text.indexOf(QLatin1String("PROG")));
    return dollar < 0 ? QString() : text.mid(dollar + 3).trimmed();
}

}  // namespace

void RpqModuleReader::readTextLine() {
    const RpqTextItem item = rpqReadTextItem(workstation());
    RpqLine line;
    line.code = item.code;
    line.sub = item.sub;
    line.high = item.high;
    line.tableRow = item.tableRow;
    line.text = item.text;

    if (!rpqCounts(item)) {
        if (pendingInput && line.text.isEmpty() && line.code == RpqCode::pageBreak) flushInputTable();
        clearTableState();
        if (list) {
            RpqLine empty;
            empty.code = RpqCode::empty;
            list->appendText(std::move(empty));
        }
        return;
    }
    const bool message = isMessage(line.code);
    if (message && !page) {
        // No page can take the message yet, so it is held back, and neither the echo state nor
        // lastCode changes.
        pendingMessages.push_back(std::move(line));
        return;
    }
    dropDoubleBreakAfterInputStart(message);
    if (line.code == RpqCode::pageBreak) {
        flushInputTable();
        if (!line.text.isEmpty()) {
            closeBlock(1);
        } else {
            // A page break without text goes on as an empty line, so followInputEcho() does not
            // take it for the end of the echo.
            line.code = RpqCode::empty;
        }
    }
    // This must come before stepIntroduction() and the page opening below, as both depend on the
    // newPagePending it may set.
    followInputEcho(line.code);
    if (stepIntroduction(line)) {
        placeLine(std::move(line));
        return;
    }
    if (newPagePending) {
        openPendingPage(line);
    } else if (!list) {
        // Blank lines open no page; the first line with text does, and names it.
        if (rpqWithoutTrailingBlanks(line.text).isEmpty()) return;
        newPage(line.text, RpqFlag::generated, 0, 0);
    }
    placeLine(std::move(line));
}

void RpqModuleReader::dropDoubleBreakAfterInputStart(bool message) {
    if (lastCode != RpqCode::inputStart || message || !list || list->count() < 2) return;
    auto last = std::prev(list->lines.end());
    auto before = std::prev(last);
    // The earlier of the two breaks goes, so one still ends the list.
    if (last->kind == RpqKind::lineBreak && before->kind == RpqKind::lineBreak) list->remove(before);
}

void RpqModuleReader::followInputEcho(int code) {
    if (inputEcho) {
        // Other codes, messages among them, leave the echo running. The line that ends it is
        // already placed as normal text, on a new page if one can be opened.
        if (code == RpqCode::plain || code == RpqCode::pageBreak || code == RpqCode::introduction ||
            code == RpqCode::conclusion) {
            inputEcho = false;
            newPagePending = true;
        }
    } else if (code == RpqCode::inputStart) {
        inputEcho = true;
        newPagePending = true;
    }
}

// The introduction state runs from 0 (none yet) over 1 (page due) to 2 (page open), then -1
// (introduction over, conclusion due) and -2 (conclusion begun). For example, a first line with
// sub 0 goes 0, 1, 2 and opens the introduction page; with sub 2 it goes 0, -1, -2 and opens the
// conclusion page. True means the line needs no further page handling; false sends it through the
// ordinary page opening.
bool RpqModuleReader::stepIntroduction(RpqLine& line) {
    if (line.code != RpqCode::conclusion) {
        if (introduction == 1 || introduction == 2) introduction = -1;
        return false;
    }
    if (line.high == 1) {
        line.code = RpqCode::pageBreak;
        line.high = 0;
        if (introduction == 1 || introduction == 2) {
            introduction = -1;
        } else if (introduction == -1) {
            introduction = -2;
        }
        return false;
    }
    if (line.text.startsWith(QLatin1Char('\n'))) line.text[0] = QLatin1Char(' ');
    if ((line.sub == 0 || line.sub == 1) && introduction == 0) {
        introduction = 1;
        newPagePending = false;
    }
    if (line.sub == 2 && introduction >= 0) introduction = -1;
    if (newPagePending) return false;
    if (introduction == 1 || introduction == -1) {
        flushInputTable();
        const RpqPageNames& names = model.reading.names;
        newGeneratedPage(introduction == 1 ? names.introduction : names.conclusion, RpqPageCode::generated);
        introduction = introduction == 1 ? 2 : -2;
    }
    newPagePending = false;
    return true;
}

void RpqModuleReader::openPendingPage(const RpqLine& line) {
    const RpqPageNames& names = model.reading.names;
    if (line.code == RpqCode::inputStart || inputEcho) {
        // Only a module without pages gets an input page. Otherwise newPagePending stays set, so
        // each further echo line comes here too and is searched for the module's second text.
        if (module->children.empty()) {
            flushInputTable();
            newPage(names.inputData, RpqFlag::inputData,
                    line.code == RpqCode::inputStart ? RpqPageCode::inputEcho : RpqPageCode::text, 0);
            inputList = list;
            newPagePending = false;
        }
        const QString second = programSecondText(line.text);
        if (!second.isEmpty()) {
            module->secondText = second;
            module->setModuleText(module->name, second);
        }
        return;
    }
    if (!line.text.isEmpty() && line.code >= 2) {
        // A single character or an indented line is no page name: the page stays pending and the
        // line goes to the current list, if there is one.
        if (line.text.size() >= 2 && !line.text.startsWith(QLatin1Char(' '))) {
            newPage(line.text, 0, RpqPageCode::text, 0);
            newPagePending = false;
        }
        return;
    }
    if (page && line.code != RpqCode::plain && line.code != RpqCode::message) return;
    const QString name = rpqWithoutTrailingBlanks(line.text);
    newPage(name.isEmpty() ? names.comment : name, RpqFlag::generated, RpqPageCode::text, 0);
    newPagePending = false;
}

void RpqModuleReader::placeLine(RpqLine line) {
    const int code = line.code;
    if (inputEcho) {
        // A message straight after the input start makes the current list the input list, if none
        // is set. It is placed first, so it is still appended at the end. Keeping lastCode at
        // inputStart lets dropDoubleBreakAfterInputStart() still act on the next line.
        const bool adopts = isMessage(code) && lastCode == RpqCode::inputStart && !inputList && list;
        placeInputEchoLine(std::move(line));
        if (adopts) inputList = list;
        lastCode = adopts ? RpqCode::inputStart : code;
        // Still pending here means the module already had pages; the text after this echo may then
        // begin a new introduction.
        if (newPagePending) introduction = 0;
        return;
    }
    placeTableLine(std::move(line));
    lastCode = code;
}

void RpqModuleReader::placeInputEchoLine(RpqLine line) {
    flushInputTable();
    if (inputList) {
        auto last = inputList->lines.empty() ? inputList->lines.end() : std::prev(inputList->lines.end());
        // Echo lines go in before a closing line break, so that the break stays last. The check
        // for an empty list comes first because std::prev() needs an element.
        if (last != inputList->lines.end() && last->kind == RpqKind::lineBreak) {
            inputList->lines.insert(last, std::move(line));
        } else {
            inputList->appendText(std::move(line));
        }
        return;
    }
    if (list) list->appendText(std::move(line));
}

void RpqModuleReader::placeTableLine(RpqLine line) {
    if (!list) return;
    if (line.tableRow >= 1) {
        // A newly read row definition becomes the valid one; later table lines without their own
        // share lastRow.
        if (currentRow) {
            lastRow = currentRow;
            currentRow.reset();
            currentCellRow = nullptr;
        }
        line.cells = lastRow;
    }
    // Spans wait in rowSpans until a line comes for which a row definition exists. They are joined
    // in a copy, as the definition is shared with other lines: two span cells and three defined
    // cells give five, spans first.
    if (rowSpans && !rowSpans->cells.empty() && rowSpans->cells.front().control == 2 &&
        line.code != RpqCode::emptyCell) {
        const std::shared_ptr<const RpqCellRow> defs = line.tableRow >= 1 ? line.cells : lastRow;
        if (defs) {
            auto linked = std::make_shared<RpqCellRow>(*rowSpans);
            linked->table = defs->table;
            linked->cells.insert(linked->cells.end(), defs->cells.begin(), defs->cells.end());
            line.cells = std::move(linked);
            rowSpans.reset();
        }
    }
    list->appendText(std::move(line));
}

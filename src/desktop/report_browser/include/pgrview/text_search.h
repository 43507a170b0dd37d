#pragma once
// What a search of the text pages asks for: a text, the next error or the next warning, and where to begin.

/// The kinds of search.
enum SearchKind { SearchKindText = 0, SearchKindErrors = 1, SearchKindWarnings = 2 };

/// The flags of a search; without a range flag the search begins at the text cursor.
enum SearchFlag {
    SearchIgnoreCase = 0x1,
    SearchFullText = 0x2,  ///< from the first line of the report (backward: its last)
    SearchBackward = 0x4,
    SearchIgnoreBlanks = 0x100,
    SearchAround = 0x800,    ///< after the end (top) go on from the other end up to the start page
    SearchContinue = 0x1000,  ///< right after (backward: before) the view's last hit
};

#pragma once
// Where a text of UTF-16 units may be cut without parting a character written as two halves.

#include <QStringView>

/// How many of the first units of `text` a cut after `room` units keeps: all of a shorter text, none for a room
/// of 0 or less. A pair that the cut would part is left out whole; a lone half on either side of the cut stays
/// as the stray unit it is.
qsizetype qvx_t_wholeUtf16Units(QStringView text, qsizetype room);

/// Where a text of UTF-16 units cut before unit `from` starts: `from` (0 below 0), or the unit after it where
/// the cut would part a pair there and leave its second half first. A lone second half stays as the stray unit
/// it is.
qsizetype qvx_t_wholeUtf16Start(QStringView text, qsizetype from);

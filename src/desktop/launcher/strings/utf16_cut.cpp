/*
 * Moves a cut position in UTF-16 text off the middle of a surrogate pair, back for an end and
 * forward for a start.
 */
#include "qvx/t/utf16_cut.h"

qsizetype qvx_t_wholeUtf16Units(QStringView text, qsizetype room) {
    if (room <= 0) {
        return 0;
    }
    if (text.size() <= room) {
        return text.size();
    }
    // The size check above keeps text[room] in range.
    const bool partsAPair = text[room - 1].isHighSurrogate() && text[room].isLowSurrogate();
    return partsAPair ? room - 1 : room;
}

qsizetype qvx_t_wholeUtf16Start(QStringView text, qsizetype from) {
    if (from <= 0) {
        return 0;
    }
    const bool partsAPair = from < text.size() && text[from].isLowSurrogate() && text[from - 1].isHighSurrogate();
    return partsAPair ? from + 1 : from;
}

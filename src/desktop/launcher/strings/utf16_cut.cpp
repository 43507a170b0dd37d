#include "qvx/t/utf16_cut.h"

qsizetype qvx_t_wholeUtf16Units(QStringView text, qsizetype room) {
    if (room <= 0) {
        return 0;
    }
    if (text.size() <= room) {
        return text.size();
    }
    const bool partsAPair = text[room - 1].isHighSurrogate() && text[room].isLowSurrogate();
    return partsAPair ? room - 1 : room;
}

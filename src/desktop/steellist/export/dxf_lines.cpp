// Group-code lines of the DXF drawing.

#include "export/dxf_lines.h"

#include <QTextCodec>

#include "reader/numbers.h"
#include "reader/tokens.h"

namespace {

QTextCodec* narrowCodec() {
    static QTextCodec* const codec = QTextCodec::codecForName("windows-1252");
    return codec;
}

}  // namespace

QByteArray dxfNarrowText(const QString& text) {
    // Composed first: an "A" and its combining acute, or the angstrom sign, are a letter that the code page holds.
    return narrowCodec()->fromUnicode(text.normalized(QString::NormalizationForm_C));
}

bool dxfNarrowHolds(QChar character) {
    return !kolt::isControlCharacter(character) && narrowCodec()->canEncode(character);
}

void DxfLines::writeCode(int code) {
    lines_.push_back(QByteArray::number(code));
}

void DxfLines::DxfWriteGroup(int code, const QString& text) {
    writeCode(code);
    // A value is one line of the file, its control characters blanks, as the bending file sends them.
    lines_.push_back(dxfNarrowText(kolt::controlsAsBlanks(text)));
}

void DxfLines::DxfWriteGroupDouble(int code, double value) {
    writeCode(code);
    lines_.push_back(kolt::printedText(value, "%f").toLatin1());
}

void DxfLines::DxfWriteGroupInt(int code, int value) {
    writeCode(code);
    lines_.push_back(QByteArray::number(value));
}

void DxfLines::append(const DxfLines& other) {
    lines_.insert(lines_.end(), other.lines_.begin(), other.lines_.end());
}

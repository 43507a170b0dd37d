#pragma once
// The lines of a DXF file: each group is a line with its code and a line with its value. Texts are written in
// the narrow code page of the drawing programs, Windows-1252.

#include <QByteArray>
#include <QString>
#include <vector>

/// `text` in Windows-1252; characters that it cannot hold become "?".
QByteArray dxfNarrowText(const QString& text);
/// Whether Windows-1252 holds `character` as a character that shows: a control character it holds is none.
bool dxfNarrowHolds(QChar character);

class DxfLines {
  public:
    /// The code ("%i") and the text.
    void DxfWriteGroup(int code, const QString& text);
    /// The code and the value with six decimals ("%f").
    void DxfWriteGroupDouble(int code, double value);
    /// The code and the value ("%i").
    void DxfWriteGroupInt(int code, int value);

    void append(const DxfLines& other);
    bool empty() const { return lines_.empty(); }
    const std::vector<QByteArray>& lines() const { return lines_; }

  private:
    void writeCode(int code);
    std::vector<QByteArray> lines_;
};

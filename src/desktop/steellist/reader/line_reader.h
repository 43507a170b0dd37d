#pragma once
// The text files that the steel lists read line by line: steel lists, language files and summary files.

#include <QByteArray>
#include <QString>
#include <optional>

enum class QVX_QT_Unopened;

namespace kolt {

/// The largest file read line by line. A list of a hundred thousand bars holds some ten megabytes; a larger file is a
/// wrong or damaged one, and one of a gigabyte or two would end the program as its text is decoded (one beyond
/// 2 GiB Qt reads as no bytes).
inline constexpr qint64 largestTextFileBytes = qint64(256) << 20;

/// How a file's bytes become text. A byte-order mark always wins: EF BB BF is UTF-8, FF FE UTF-16LE, FE FF
/// UTF-16BE, FF FE 00 00 and 00 00 FE FF UTF-32LE and UTF-32BE.
enum class TextMode {
    unicode,  ///< without a mark UTF-16LE, as the files written by the CAD side; where the bytes hold no zero byte,
              ///< as files of programs that leave the mark out or write 8 bits, UTF-8 if they are whole UTF-8 and
              ///< Windows-1252 if not
    ansi,     ///< without a mark Windows-1252
};

/// The text of `bytes` in `mode`, without its byte-order mark. An odd last byte of UTF-16 is dropped; bytes
/// that are no UTF-8, a UTF-16 surrogate that is not half of a pair, UTF-32 units that are no character and a
/// UTF-32 last unit cut short become U+FFFD.
QString decodedText(const QByteArray& bytes, TextMode mode);

/// The number of the first line, from 1, of `bytes` that the encoding their byte-order mark names cannot read whole:
/// bytes that are no UTF-8, a UTF-16 surrogate that is not half of a pair, a UTF-32 unit beyond U+10FFFF or a last
/// unit cut short. None where they carry no mark, or all of them are whole. Such bytes read as U+FFFD, and a file
/// written back from that text would have lost them.
std::optional<int> firstLineNotInItsMarksEncoding(const QByteArray& bytes);

/// As firstLineNotInItsMarksEncoding(), and where `bytes` carry no mark but are read in `mode` as UTF-16, the first
/// line that UTF-16 cannot read whole.
std::optional<int> firstLineNotInItsEncoding(const QByteArray& bytes, TextMode mode);

/// Reads a text line by line. Lines end at LF, so CR LF and LF files read alike; a line is whole, however long.
class LineReader {
  public:
    explicit LineReader(QString text) : text_(std::move(text)) {}

    /// The reader of the file at `path`, or none when it cannot be read or is no file (a folder, pipe, socket or
    /// device). Where its open found no such file, `why` (where given) says what it met; it is left as it was where
    /// the file opened but was too large or could not be read.
    static std::optional<LineReader> open(const QString& path, TextMode mode = TextMode::unicode,
                                          QVX_QT_Unopened* why = nullptr);

    /// Whether the text holds nothing but white space.
    bool blank() const;

    /// The next line as it stands in the file, cut at a carriage return inside it and without trailing white
    /// space; none at the end of the text.
    std::optional<QString> physicalLine();

    /// Hands back the line that physicalLine() returned last, so that the next call returns it again, where a
    /// reader looked at it only to see whether it belongs to the line before. One line can be handed back.
    void putBackPhysicalLine();

    /// The next line with its continuation: when it holds "$$" after its first character, the "$$" and what
    /// follows are dropped and the next physical line is appended as it stands. One continuation is joined per
    /// line; a "$$" in the appended part stays. Empty lines are returned too.
    std::optional<QString> line();

    /// The number in the file, from 1, of the line that `line` returned last (of its first physical line).
    int lineNumber() const { return lineNumber_; }
    /// The number in the file, from 1, of the line that `physicalLine` returned last.
    int physicalLineNumber() const { return physicalLines_; }

    /// What a carriage return inside the line that `line` or `physicalLine` returned last cut off, without its white
    /// space; empty where there was none, or only white space behind it, as behind the CR of CR CR LF.
    const QString& textAfterCarriageReturn() const { return afterCarriageReturn_; }

    /// Whether the file, having no mark, was read as UTF-16 for a zero byte it holds although it can hardly be such a
    /// text: it ends in half a unit, or it ends lines as an 8-bit text does (CR LF, or a last byte LF) and none of
    /// them reads as one. An 8-bit text with a stray NUL reads so as a line of CJK signs; a sound UTF-16 text, also
    /// one line of characters such as U+040A that hold a byte 0x0A, does not.
    bool unlikelyUtf16() const { return unlikelyUtf16_; }

    /// The first line of the file that the encoding it is read in cannot read whole, as firstLineNotInItsEncoding()
    /// tells it; none for a text not read from a file.
    std::optional<int> lineNotInItsEncoding() const { return lineNotInItsEncoding_; }

  private:
    QString text_;
    int at_ = 0;
    int lastStart_ = 0;
    int physicalLines_ = 0;
    int lineNumber_ = 0;
    QString afterCarriageReturn_;
    bool unlikelyUtf16_ = false;
    std::optional<int> lineNotInItsEncoding_;
};

}  // namespace kolt

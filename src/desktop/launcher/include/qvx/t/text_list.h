#pragma once
// Text files as lists of lines, the form in which the desktop programs read, change and write input files,
// defaults files and module files.
//
// A line never moves: the list links line objects, and a pointer to a line stays valid until the line is
// deleted, whatever else the list does. A change of a line's text is made in place.
//
// Encoding flags (GetEncoding, SetEncoding): 0x1 read as UTF-8, 0x100 read as UTF-16 big endian, 0x1000 read
// as UTF-16 little endian, 0x8 with a byte-order mark; 0x2 write UTF-8, 0x200 write UTF-16 big endian, 0x2000
// write UTF-16 little endian. No flag is "ANSI", which is Windows-1252 here. UTF-8 is written with its mark
// when 0x8 is set, UTF-16 always with its mark.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QFile;
class QProgressBar;
class QVX_T_Liste;
class QVX_T_String;

/// Data that a reader of the list (the input parser) attaches to a line; deleted with the line or when replaced.
class QVX_T_LineRecord {
  public:
    virtual ~QVX_T_LineRecord() = default;
};

/// One line of a text list.
class QVX_T_Zeile {
  public:
    /// A detached line with the text; lists make their lines themselves.
    explicit QVX_T_Zeile(QString text = QString());
    QVX_T_Zeile(const QVX_T_Zeile&) = delete;
    QVX_T_Zeile& operator=(const QVX_T_Zeile&) = delete;
    ~QVX_T_Zeile();

    /// The next (previous) line, null at the end (the start) of the list or chain.
    QVX_T_Zeile* GetNext() const { return next_; }
    QVX_T_Zeile* GetPrev() const { return prev_; }

    /// The text of the line, without line end.
    const QString& text() const { return text_; }
    /// The text as 16-bit units, ended by 0; valid until the text changes.
    const unsigned short* GetText() const { return text_.utf16(); }
    /// The number of 16-bit units of the text.
    int GetLength() const { return text_.size(); }

    /// The line that this one belongs to (a program line, an include, a definition); kept by the parser.
    QVX_T_Zeile* owner = nullptr;
    /// The parser's kind code of the line; 0 for a line it has not annotated.
    std::uint32_t kind = 0;
    /// The parser's data of the line.
    std::unique_ptr<QVX_T_LineRecord> record;

  private:
    friend class QVX_T_Liste;
    QString text_;
    /// The line end the line was read with; empty for a line made in memory, which takes the list's.
    QString line_end_;
    /// The text as the file held it, where reading expanded its tabs; written in place of the text until the
    /// line is changed, so that lines no one touched keep their tabs. Empty otherwise.
    QString read_text_;
    QVX_T_Zeile* next_ = nullptr;
    QVX_T_Zeile* prev_ = nullptr;
};

/// The encoding flags of QVX_T_Liste.
enum QVX_T_Encoding : int {
    QVX_T_ReadUtf8 = 0x1,
    QVX_T_WriteUtf8 = 0x2,
    QVX_T_ByteOrderMark = 0x8,
    QVX_T_ReadUtf16BigEndian = 0x100,
    QVX_T_WriteUtf16BigEndian = 0x200,
    QVX_T_ReadUtf16LittleEndian = 0x1000,
    QVX_T_WriteUtf16LittleEndian = 0x2000,
    QVX_T_ReadUtf32BigEndian = 0x10000,
    QVX_T_WriteUtf32BigEndian = 0x20000,
    QVX_T_ReadUtf32LittleEndian = 0x40000,
    QVX_T_WriteUtf32LittleEndian = 0x80000,
};

/// The largest text file QVX_T_Liste::ReadTxtFile reads; a larger one is refused as too large. The text of a file
/// takes two bytes a character once decoded, and Qt's strings hold at most 2 GiB; Qt reads a file beyond that as no
/// bytes at all, so a larger file is refused rather than read as less than it holds.
inline constexpr qint64 qvx_t_largestTextFile = qint64(512) << 20;

/// The results of QVX_T_Liste::ReadTxtFile.
enum QVX_T_ReadResult : int {
    QVX_T_ReadDone = 1,
    QVX_T_ReadNoFile = 2,        ///< the file does not exist; nothing is reported
    QVX_T_ReadCannotOpen = -1,   ///< also for a folder, a pipe or a device, said as such; reported with the file name
    QVX_T_ReadIncomplete = 253,  ///< a read error, a cut character or a file over 512 MB; reported, the list left empty
};

/// A line of a list, by its number from 1, with its text and another reading of it or what stands out in it.
struct QVX_T_LineReading {
    int line = 0;
    QString text;
    QString other;
};

/// A doubly linked list of lines with its file name, encoding, modified flag and tab settings.
class QVX_T_Liste {
  public:
    /// An empty list, of the file when one is named; nothing is read yet.
    QVX_T_Liste();
    explicit QVX_T_Liste(const QString& fileName);
    explicit QVX_T_Liste(const QVX_T_String& fileName);
    QVX_T_Liste(const QVX_T_Liste&) = delete;
    QVX_T_Liste& operator=(const QVX_T_Liste&) = delete;
    /// Deletes the lines unless the destroy mode is 0.
    virtual ~QVX_T_Liste();

    /// The first and the last line (null for an empty list), the number of lines.
    QVX_T_Zeile* GetFirst() const { return first_; }
    QVX_T_Zeile* GetLast() const { return last_; }
    int GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    /// The file name as 16-bit units ended by 0, and as a QString.
    const unsigned short* GetFileName() const { return file_name_.utf16(); }
    const QString& getFileName() const { return file_name_; }
    /// The file that ReadTxtFile reads and WriteTxtFile writes by default.
    void SetFileName(const QVX_T_String& name);
    void SetFileName(const QString& name);
    void setFileName(const QString& name) { SetFileName(name); }

    /// Whether the lines changed since they were read or written; every change of the list sets it.
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }

    /// The encoding flags (see the top of this file).
    int GetEncoding() const { return encoding_; }
    void SetEncoding(int flags) { encoding_ = flags; }

    /// 0: the list no longer deletes its lines (they were moved into another list); any other value: it does.
    void SetDestroyMode(int mode) { destroys_lines_ = mode != 0; }
    void SetDestroyMode(bool destroys) { destroys_lines_ = destroys; }

    /// The first and the further tab size of GetTabSizePos; a further size of 0 repeats the first.
    void SetTabSize(int first, int further = 0);
    int GetFirstTabSize() const { return first_tab_; }
    int GetFurtherTabSize() const { return further_tab_ > 0 ? further_tab_ : first_tab_; }
    /// -1 when no tab size is set. With first size b and further size c: below b, b (next) or 0; else the stop
    /// after (next) or at the column: b + c * ((column - b) / c + 1), or b + c * ((column - b) / c).
    int GetTabSizePos(int column, bool next) const;

    /// The time the file was last changed when it was read, or when ResetFileTime was called.
    const QDateTime& GetFileTime() const { return file_time_; }
    /// Stores the file's current modification time (invalid when it does not exist).
    void ResetFileTime();

    /// Reads the list's file in place of the lines it holds. The encoding is found from a byte-order mark,
    /// else from valid UTF-8 holding a byte above 127, else it is "ANSI"; the read flags and the matching
    /// write flags are set, so the list is written back as it was read, line ends included. Tabs expand to
    /// stops every `tabWidth` columns (none for 0 or less). The bar, when given, shows the progress.
    int ReadTxtFile(QProgressBar* progress, int tabWidth);
    /// As ReadTxtFile, from what `file`, the list's file opened for reading, holds from where it stands.
    int ReadTxtFile(QFile& file, QProgressBar* progress, int tabWidth);
    /// Writes the lines in the list's encoding to `target`, or to the list's own file when it is empty (the file its
    /// name reached as ReadTxtFile read it, its links followed then, so that a link put elsewhere since does not
    /// turn the write into another file), and
    /// replaces the file only once all is written. 1 when written (the list is then unmodified), -1 for an
    /// empty list (nothing written), 0 when the file could not be written (reported). A character that
    /// Windows-1252 cannot hold makes an "ANSI" list be written as UTF-8 rather than lose it, unless the list was read
    /// as windows-1252 for bytes that are UTF-8 but for some that are none: the character is then refused (0,
    /// reported with its line), as its other lines would change their bytes. Given `refused`, the
    /// file that the name's links lead to is asked about once they are followed, and a link put under the name
    /// after that is replaced itself (qvx_qt_saveWholeUnlessRefused); where it answers true, nothing is written and
    /// the answer is 0, with the message left to it.
    int WriteTxtFile(QProgressBar* progress, const QString& target = QString(),
                     const std::function<bool(const QString& reached)>& refused = {});

    /// For a list read as windows-1252 though its bytes are UTF-8 but for some that are none: the first line whose
    /// bytes a UTF-8 reader takes for other characters, its number from 1, its text as the list holds it and as such
    /// a reader shows it ("TrÃ¤ger" and "Träger"). Nothing for any other list. The list is written with the
    /// characters it holds, in whatever encoding, so such a line written in another encoding changes its bytes.
    std::optional<QVX_T_LineReading> FirstLineUtf8ReadsOtherwise() const;
    /// The first line holding a character that windows-1252 cannot hold: its number from 1, its text, and the
    /// character in quotes with its code, as "Ω" (U+03A9). Nothing when windows-1252 holds the whole list.
    std::optional<QVX_T_LineReading> FirstLineBeyondAnsi() const;
    /// The first line holding half of a UTF-16 pair without its other half (as a UTF-16 file may), with the unit
    /// as "U+D83E": only UTF-16 writes it as it is, the other encodings write a replacement mark.
    std::optional<QVX_T_LineReading> FirstLineWithAHalfPair() const;

    /// A new list with copies of the lines (their texts as read and line ends, not what a parser attached), the file
    /// name, the encoding (with what WriteTxtFile refuses for it), the file time, the tab settings and the modified
    /// flag of this one.
    std::unique_ptr<QVX_T_Liste> Copy() const;

    /// Empties the list, deleting the lines unless the destroy mode is 0.
    void ClearList();

    /// A new line with the text after `after`, at the start for null; returns it.
    QVX_T_Zeile* Append(QVX_T_Zeile* after, const QString& text);
    QVX_T_Zeile* Append(QVX_T_Zeile* after, const unsigned short* text);
    QVX_T_Zeile* Append(QVX_T_Zeile* after, const unsigned short* text, int length);
    QVX_T_Zeile* Append(QVX_T_Zeile* after, const QVX_T_String& text);
    QVX_T_Zeile* Append(QVX_T_Zeile* after, const char* text);
    /// Appends the text at the end, one line for each piece that ends at CR LF, LF or a CR alone, as a file is
    /// read (a final line end adds no empty line); returns the last line appended.
    QVX_T_Zeile* Append(const QString& text);
    QVX_T_Zeile* Append(const unsigned short* text);
    QVX_T_Zeile* Append(const QVX_T_String& text);
    QVX_T_Zeile* Append(const char* text);
    /// An empty line at the end.
    QVX_T_Zeile* Append();

    /// Changes the line's text in place and returns the same line; null for a null line.
    QVX_T_Zeile* ResetStr(QVX_T_Zeile* line, const QString& text);
    QVX_T_Zeile* ResetStr(QVX_T_Zeile* line, const unsigned short* text);
    QVX_T_Zeile* ResetStr(QVX_T_Zeile* line, const QVX_T_String& text);
    QVX_T_Zeile* ResetStr(QVX_T_Zeile* line, const char* text);

    /// Deletes the line, or up to `count` lines from it on.
    void Delete(QVX_T_Zeile* line);
    void Delete(QVX_T_Zeile* line, int count);

    /// Links all lines of `other` behind `after` (to the front for null) without copying them; the count grows
    /// by other's. `other` still names them as its first and last line, so it must not delete them (destroy
    /// mode 0) unless they are taken out again (Take, then other's ResetList). Nothing for a null or empty list.
    void Insert(QVX_T_Liste* other, QVX_T_Zeile* after);
    /// Links a detached chain (from Take) behind `after`, to the front for null.
    void Insert(QVX_T_Zeile* chain, QVX_T_Zeile* after);
    /// Unlinks from..to (null: to the last line) into a detached chain and returns `from`; null, and nothing
    /// changed, when `to` does not follow `from`.
    QVX_T_Zeile* Take(QVX_T_Zeile* from, QVX_T_Zeile* to);
    /// Cuts the first and the last line off from lines outside the list (after its lines were linked into
    /// another list's chain).
    void ResetList();

    /// The END line that closes the program block of `line` (see docs/text-library.md); null for null.
    QVX_T_Zeile* GetNextEnde(QVX_T_Zeile* line) const;
    /// The first program line from `line` on with sign + (flag 1) or - (flag 2); null when there is none.
    QVX_T_Zeile* GetNextProg(QVX_T_Zeile* line, int flags) const;

  private:
    /// The first line for which `other` gives a text, with that text.
    std::optional<QVX_T_LineReading> firstLineWith(
        const std::function<std::optional<QString>(const QString&)>& other) const;
    void link(QVX_T_Zeile* chainFirst, QVX_T_Zeile* chainLast, int chainCount, QVX_T_Zeile* after);
    void unlink(QVX_T_Zeile* from, QVX_T_Zeile* to, int rangeCount);
    void deleteLines();

    QVX_T_Zeile* first_ = nullptr;
    QVX_T_Zeile* last_ = nullptr;
    int count_ = 0;
    QString file_name_;
    /// The file `file_name_` reached as it was last read, its links followed; empty until then.
    QString read_file_;
    int encoding_ = 0;
    // Read as windows-1252 for bytes that are UTF-8 but for some that are none: written as UTF-8, its other lines
    // would change their bytes.
    bool ansi_beside_utf8_ = false;
    bool modified_ = false;
    bool destroys_lines_ = true;
    int first_tab_ = 0;
    int further_tab_ = 0;
    QDateTime file_time_;
    QString line_end_ = QStringLiteral("\n");
    bool ends_with_line_end_ = true;
};

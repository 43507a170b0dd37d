#pragma once
// The text class of the older desktop code: a QString with the operations those callers use, and a 16-bit
// buffer view for the code that works on `unsigned short` texts.
//
// Positions and lengths count 16-bit units from 0; a position below 0 counts as 0 and one past the end as the
// end. Word numbers count from 1; words are separated by runs of blanks and tabs, or by each occurrence of
// another separator character.

#include <QByteArray>
#include <QString>
#include <cstdint>

class QVX_T_String {
  public:
    QVX_T_String() = default;
    /// An empty text with room for `capacity` units (0 or less: none).
    explicit QVX_T_String(int capacity);
    QVX_T_String(const QString& text) : text_(text) {}
    QVX_T_String(const char* text);
    QVX_T_String(const unsigned short* text);
    QVX_T_String(const wchar_t* text);
    QVX_T_String(const QVX_T_String&) = default;
    QVX_T_String& operator=(const QVX_T_String&) = default;
    QVX_T_String& operator=(const QString& text);
    QVX_T_String& operator=(const char* text);
    QVX_T_String& operator=(const unsigned short* text);
    QVX_T_String& operator=(const wchar_t* text);
    ~QVX_T_String() = default;

    /// The empty text passed where no name is given.
    static const QVX_T_String Null;

    QVX_T_String& operator+=(QChar character);
    QVX_T_String& operator+=(char character);
    QVX_T_String& operator+=(unsigned short character);
    QVX_T_String& operator+=(const QString& text);
    QVX_T_String& operator+=(const char* text);
    QVX_T_String& operator+=(const unsigned short* text);
    QVX_T_String& operator+=(const QVX_T_String& text);

    bool operator==(const QVX_T_String& other) const { return text_ == other.text_; }
    bool operator!=(const QVX_T_String& other) const { return text_ != other.text_; }
    bool operator<(const QVX_T_String& other) const { return text_ < other.text_; }
    QChar operator[](int index) const { return index >= 0 && index < text_.size() ? text_.at(index) : QChar(); }

    operator QString() const { return text_; }
    const QString& GetQString() const { return text_; }
    int GetLength() const { return text_.size(); }
    bool IsEmpty() const { return text_.isEmpty(); }
    void Empty() { text_.clear(); }

    /// The text from `index` on as 16-bit units ended by 0, valid until the text changes. The writable form
    /// lets a caller change units in place; ResetLength then takes the text up to the first 0.
    const unsigned short* GetUnicodePtr(int index = 0) const;
    unsigned short* GetUnicodePtr(int index = 0);
    const unsigned short* GetWChar_TPtr() const { return GetUnicodePtr(); }
    /// The text as UTF-8, valid until the next call or change.
    const char* GetCharPtr() const;
    /// Cuts the text at the first unit 0, after a change made through GetUnicodePtr.
    void ResetLength();

    /// The first position of `character` from `from` on, or -1.
    int Find(QChar character, int from = 0) const;
    void SetAt(int index, QChar character);
    void Insert(int index, const QString& text);
    void Insert(int index, QChar character);
    /// Inserts the decimal text of the value ("-" for a negative one).
    void InsertInt(int index, std::int64_t value);
    /// Inserts the value as doublestr writes it.
    void InsertDouble(int index, double value);
    /// Inserts today's date (the current time) as DatumStr (ZeitStr) gives it.
    void InsertDate(int index);
    void InsertTime(int index);
    /// Inserts the file's last-change date (time); nothing for an empty name or a missing file.
    void InsertFileDate(int index, const QString& file);
    void InsertFileTime(int index, const QString& file);
    void Delete(int index, int count);
    /// Cuts the text to `length` when it is longer; the new length.
    int Truncate(int length);
    /// Removes trailing blanks and tabs.
    void TrimRight();
    QVX_T_String Mid(int first, int count = -1) const;
    /// The text becomes `count` units of `source` from `first`.
    void Copy(const QString& source, int first, int count);
    /// Pads the text with `character` in front (behind) to `width` units.
    void FillLeft(int width, QChar character = QLatin1Char(' '));
    void FillRight(int width, QChar character = QLatin1Char(' '));

    /// The text becomes word `n` of `text`; empty when there is none.
    void GetWord(const QString& text, int n, QChar separator = QLatin1Char(' '));
    /// Replaces word `n` by `word`; false when there is no word n.
    bool ReplaceWord(const QString& word, int n, QChar separator = QLatin1Char(' '));
    /// Deletes word `n` and the separators behind it; false when there is no word n.
    bool DeleteWord(int n, QChar separator = QLatin1Char(' '));
    /// Cuts the input-language comment (qvx_t_getDralixKommentar) and the blanks and tabs in front of it.
    void StripDralixKommentar();

    /// The text becomes the folder part of `name` (without separator), its name part, its name without
    /// folder and extension.
    void SplitPathName(const QString& name);
    void SplitFileName(const QString& name);
    void SplitBaseName(const QString& name);
    /// Replaces the extension; an empty one removes it.
    void ChangeExtension(const QString& extension);
    /// Sets a pseudo extension of "_" and three characters in front of the extension, replacing one that is
    /// there; any other form of `pseudo` leaves the name unchanged.
    void ChangePseudoExtension(const QString& pseudo);
    /// The text becomes `name` without double quotes, or (with `quote`) in one pair of them, with "/" and "\"
    /// as "/".
    void MaskFileName(const QString& name, bool quote);
    /// Ends the text with "/" (without `remove`) or takes a trailing one away; "\" becomes "/".
    void BackSlash(bool remove = false);
    /// The text becomes `name` shortened to at most `maximum` characters for display.
    void AbbreviateName(const QString& name, int maximum);

  private:
    QString text_;
    mutable QByteArray narrow_;
};

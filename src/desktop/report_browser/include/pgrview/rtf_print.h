#pragma once
// The RTF document written when the text pages are printed to a file named "*.rtf": page margins and exact
// line spacing from the print object, a footer, a header on every page with the name, module and heading
// lines, and the pages' text with bold, italic and underline runs. A change of the page's chapter begins a new
// section; pages of one chapter are separated by page breaks.
//
// Report text goes into the document through `rtfEscaped`; the writer escapes the lines it takes from the
// print object itself.

#include <QByteArray>
#include <QString>
#include <QTextStream>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "qvx/qt/placed_file.h"

class QFile;
class QIODevice;
class QVX_T_Print;
class RpqNode;

/// The text with "\", "{" and "}" escaped and every character above 127 written as "\uN " (N signed 16-bit,
/// the blank ending the control word).
QString rtfEscaped(const QString& text);

class RtfPrint : public QTextStream {
  public:
    /// Asked about the file that the name's links reach as the document is put in place; true keeps it as it is.
    using Refusal = std::function<bool(const QString& reached)>;

    /// Begins the document for `fileName`, which stays as it is until `finish`, and writes the document start
    /// where the name's folder is there. The document is gathered until `finish` puts it in place of the file
    /// that the name's links then reach, unless `refused` keeps that file; a link put under the name after that
    /// is replaced itself. A named pipe of that name, where a program reads it, or a device, is opened now and
    /// takes the document whole at `finish`, and stays what it is; a pipe that no program reads is not opened (it is
    /// not waited on), and a reader that leaves early fails `finish`, and never ends the program.
    RtfPrint(const QString& fileName, QVX_T_Print* print, Refusal refused = {});
    /// Finishes the document when it is still open.
    ~RtfPrint() override;
    RtfPrint(const RtfPrint&) = delete;
    RtfPrint& operator=(const RtfPrint&) = delete;

    bool isOpen() const { return open_; }
    /// The name of the file that the document is to replace.
    QString fileName() const;
    /// Ends the document and puts it in place of the file of its name. False when any of it could not be
    /// written; that file is then as it was. The writer is closed afterwards.
    bool finish();
    /// Whether a `finish` that failed left the file as it was because `refused` kept it, which has said why.
    bool keptFileRefused() const { return keptFileRefused_; }
    /// The file that a `finish` put in place; nothing where the document went down a pipe or into a device, or was
    /// not written.
    const std::optional<QVX_QT_PlacedFile>& placedFile() const { return placed_; }
    /// Called about every tenth of a second while a pipe or device that `finish` writes into takes nothing;
    /// answers false to give the write up. Without it, a reader that takes nothing for 30 s fails `finish`.
    void setWaiting(std::function<bool()> waiting) { waiting_ = std::move(waiting); }
    /// Whether a `finish` that failed was given up by the waiting function.
    bool cancelled() const { return cancelled_; }
    /// Drops what was written; the file of the name stays as it was. The writer is closed afterwards.
    void discard();
    /// The footer group of the print object's footer lines, its font shrunk until the longest line fits the
    /// columns of a page; nothing without footer lines.
    void writeFooter();
    /// Begins a page of the chapter `section`: a page break within the chapter, a new section for another.
    void beginPage(const RpqNode* section);
    /// The header group of the current section; nothing before the first page.
    void writeHeader();
    /// Appends RTF as it is.
    void write(const QString& text);
    void writeLine(const QString& text);
    /// Opens or closes a run; setting a state that is already on, or closing one that is off, writes nothing. Runs
    /// are groups: closing one opened before another closes both and opens the other again, so that runs that
    /// overlap ("<b>a<i>b</b>c</i>") keep each its own letters.
    void setBold(bool on);
    void setItalic(bool on);
    void setUnderline(bool on);

  private:
    void writeDocumentStart();
    /// Puts the written document in place, or sends it into the pipe or device; false when any of it was not written.
    bool commit();
    /// Writes the gathered document into the pipe or device, and closes it.
    bool send();
    /// Writes the gathered document into the file its name leads to, itself, where that file's folder takes no new
    /// files.
    bool writeInPlace();
    /// Opens or closes the run that `opening` (such as "{\b ") begins.
    void setRun(const char* opening, bool on);
    /// The fixed font's size in half points, as RTF counts font sizes: 6.5 pt is 13.
    int halfPoints() const;

    QVX_T_Print* print_;
    QString fileName_;
    Refusal refused_;
    QByteArray document_;
    std::optional<QVX_QT_PlacedFile> placed_;
    std::unique_ptr<QIODevice> file_;
    /// The named pipe or device that the document goes into; none for a regular file.
    std::unique_ptr<QFile> sink_;
    std::function<bool()> waiting_;
    const RpqNode* currentSection_ = nullptr;
    bool open_ = false;
    bool keptFileRefused_ = false;
    bool cancelled_ = false;
    /// The openings of the open runs, the innermost last.
    std::vector<const char*> openRuns_;
    int sections_ = 0;
};

class BaseView;

/// Attaches an RTF writer for `fileName` to the view, unless it has one, and writes the footer group; an
/// existing file of that name is replaced when the document is finished. A file that cannot be opened is
/// reported with its path; the writer then stays attached until `endRtf` and the answer is false.
bool startRtf(BaseView& view, const QString& fileName, RtfPrint::Refusal refused = {});
/// Ends the RTF document of the view's print run, when it has one: put in place of the file of its name when
/// `keep`, dropped otherwise. A document that could not be written is reported with its path, unless the refusal
/// kept the file and said why, and the answer is false.
bool finishRtf(BaseView& view, bool keep);
/// Ends the view's RTF document, finishing it unless `finishRtf` did, and detaches the writer.
void endRtf(BaseView& view);

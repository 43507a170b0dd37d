#pragma once
// The settings of an export of an RPQ report file's pictures into a graphics file (type, pictures, options,
// pen scale, output file), the check and expansion of a picture selection, and the export itself through the
// suite's job runner "hlvjob" and export program "jvx", which lie outside this system.

#include <QString>
#include <qnamespace.h>
#include <memory>
#include <vector>

class QVX_QT_Dialog;
class QWidget;

class QVX_G_Export {
  public:
    /// File types, as bits (the values the dialog offers and the export program takes).
    using grafikType = int;
    /// 0 all pictures, 1 the current picture, 2 the picture selection, 3 the caller's own selection.
    using umfangSel = int;
    /// −1 no choice, 0 simple, 1 small, 2 thick, 3 large.
    using penScale = int;
    /// 1 a file per picture; 16 no frame, 32 black and white, 64 true size, 128 no view transformation,
    /// 256 no structure lines (settings for the caller).
    using bitOption = int;

    /// The types the export program makes; the others (PNG, EMF, WMF, BMP, TIFF) the caller draws itself.
    static constexpr grafikType exportProgramTypes = 0xFDFF;
    static constexpr bitOption optionSeparateFiles = 1;

    /// An RPQ name "", 2 pages, 2 pictures, no path, types 0xFDFF and option 1 offered.
    QVX_G_Export();
    /// Pen scale −1, current picture 1, type 1, option 1, scope 1.
    QVX_G_Export(const QString& rpq, int pages, int pictures, const QString& path, grafikType offeredTypes,
                 bitOption offeredOptions);
    QVX_G_Export(const QVX_G_Export& other);
    QVX_G_Export& operator=(const QVX_G_Export& other);
    ~QVX_G_Export();

    void setRpq(const QString& rpq);
    QString getRpq() const;
    void setPath(const QString& path);
    QString getPath() const;
    void setUmfangString(const QString& selection);
    QString getUmfangString() const;
    void setAnzSeiten(int pages);
    int getAnzSeiten() const;
    /// Sets the number of pictures; `list` is not read.
    void setAnzBilder(int pictures, const std::vector<int>* list = nullptr);
    /// The number of pictures; empties `list` when given.
    int getAnzBilder(std::vector<int>* list = nullptr) const;
    void setCurBild(int picture);
    int getCurBild() const;
    void setAllTypes(grafikType types);
    grafikType getAllTypes() const;
    void setCurType(grafikType type);
    grafikType getCurType() const;
    void setAllOpts(bitOption options);
    bitOption getAllOpts() const;
    void setCurOpt(bitOption options);
    bitOption getCurOpt() const;
    void setPenScale(penScale scale);
    penScale getPenScale() const;
    void setCurUmfang(umfangSel scope);
    umfangSel getCurUmfang() const;

    /// The export program's option for `type`: "-ODXFA" for a type without one of its own.
    static QString getTypePara(grafikType type);
    /// The 17 types in the order the dialog offers them.
    static std::vector<grafikType> knownTypes();
    /// The filter text of a type, untranslated (context "QVX_G_ExportDialog"): "All files (*.*)" for another.
    static const char* typeFilter(grafikType type);
    /// The file extension of a type, empty for another.
    static QString typeExtension(grafikType type);

    /// Checks a picture selection such as "1,3,5-12": ascending picture numbers from 1 to the number of
    /// pictures, separated by "," or "-". 0 when valid; else 1 no pictures, 2 empty, 3 a number missing before
    /// a separator, 4 no number, 5 below 1, 6 above the number of pictures, 7 not ascending. `normalised`
    /// receives what was accepted (also after an error), `bad` the part of the first error.
    int checkUmfangString(const QString& selection, QString* normalised, QString* bad) const;
    /// The picture numbers of the scope (0, 1 or 2); false for scope 3, an invalid selection or no pictures.
    /// A part "a-b-c" stands for a to c.
    bool getUmfangVector(std::vector<int>& pictures) const;

    /// Opens the export dialog on these settings, modally (the flag is not used); accepting writes the choices
    /// back. Answers 2 when accepted, else 0.
    int execDialog(QWidget* parent, const char* name = nullptr, bool modal = true, Qt::WindowFlags flags = {});
    /// The export dialog while execDialog runs, else null.
    QVX_QT_Dialog* getDialog() const;

    /// Runs the export and shows the export program's output: 0 done or aborted by the user, 1 no pictures,
    /// 2 a type the export program does not make, 3 no RPQ name, 4 no valid picture selection, 5 the job runner
    /// or export program not found, 6 the runner did not start, crashed or ended with a non-zero code, 7 the
    /// output file is the RPQ file itself (under this or another name), which the export would write over.
    int execExport();
    /// As execExport, with a message for an error.
    int execExportAndShowErrorMessages(QWidget* parent);
    /// Whether the user aborted the last execExport, which answers 0 then as for an export that is done.
    bool wasAborted() const;
    /// The message text of an execExport error.
    static QString errorText(int code);

  private:
    void setDialog(QVX_QT_Dialog* dialog);
    void setAborted(bool aborted);
    struct Record;
    std::unique_ptr<Record> d_;
};

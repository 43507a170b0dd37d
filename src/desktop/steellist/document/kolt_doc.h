#pragma once
// The steel-list document: one per open steel list, with its options, layouts, language texts and report state.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "bending/bending_geometry.h"
#include "bending/bending_list.h"
#include "bending/shape_labels.h"
#include "catalogue/types.h"
#include "document/document_base.h"
#include "document/report_capture.h"
#include "document/steel_list_contents.h"
#include "mesh/cutting_records.h"
#include "mesh/sketch_state.h"
#include "print/display_list.h"
#include "print/list_columns.h"
#include "project/project_total_records.h"
#include "reader/records.h"
#include "settings/column_records.h"
#include "settings/options.h"
#include "settings/settings_in_force.h"
#include "settings/table_layouts.h"

enum class IniClaim;
enum class QVX_QT_Unopened;
class CProjectDbLink;
class KoltStringTable;
class QVX_CDrawingData;
class QVX_CEbtData;
class QVX_CProjectDB;
class QVX_CRCData;
struct MarkKeyLayout;
struct DiameterSummaryLayout;
struct LayoutDefault;
struct LayoutSection;
struct TextEntry;
struct TextGroup;
class QVX_CKoltTabBase;

/// The number of language slots.
inline constexpr int languageSlots = 10;
/// List kinds that have a head and a tail text file.
inline constexpr int listKinds = 11;

/// Whether a list-file writer passes over the empty lines after the first, as the list copies do, or writes
/// every line, as a file of code and value lines needs.
enum class EmptyLines { skippedAfterFirst, kept };

/// Whether a graphic list's heading names the grade also when the list's title is empty.
enum class GradeInHeading { always, withTitle };

class CKoltDoc : public CDocument, public SteelListContents {
  public:
    CKoltDoc();
    ~CKoltDoc() override;

    // The documents of the module, one per file name: names that differ only in case or extension, or that
    // name one file in different ways, share one.

    /// The document of `file`; a new one when there is none and `create` is set, else null. An empty name
    /// gives null.
    static CKoltDoc* getDocument(const QString& file, bool create);
    /// The document of `file`, which leaves the registry; null when there is none. The caller closes it.
    static CKoltDoc* detachDocument(const QString& file);
    /// Every document, in the order of their keys; all leave the registry. The caller closes them.
    static std::vector<CKoltDoc*> detachAllDocuments();
    /// The registry's key of `file`: the absolute name without extension, in lower case.
    static QString registryKey(const QString& file);

    // Opening, the report and closing.

    /// Reads the steel list, or sets up the project total of a database or summary file, and writes its
    /// report; false after the message of what failed.
    bool OnOpenDocument(const QString& path) override;
    /// Writes the list files beside the steel list, their copies in the temporary folder and the list's totals
    /// in its project database, then ends the document.
    void OnCloseDocument() override;
    /// Takes the module's current project file as the project database when the list names none.
    bool SaveModified() override;
    /// Whether the steel list lies in the project database's folder or below it; sets the list's folder,
    /// name and project sub folder (in lower case) when it does, shows string 237 when not.
    virtual bool CheckProjectFolder();
    /// Loads the layouts and options that depend on what was read; 1.
    int PrepareAfterRead();
    /// Writes the report when the recording switch is set; 1 on success, 0 when the report file failed.
    int CreateReport();
    /// Writes the report afresh and has the browser read it again; 1 on success, 0 on failure.
    int RebuildReport();
    /// Opens report file `path` on `unit` for writing as file kind `kind`; 0 on success.
    int OpenReportFile(int unit, const QString& path, int kind);
    /// The Settings command: the control dialog, and on OK the options it shows are stored, written to the
    /// language file and the report is rebuilt.
    void OnSettings();
    /// Asks for the steel list to subtract, subtracts it and rebuilds the report.
    void ChooseDifferenceFile();
    /// Subtracts the steel list named by the difference-file name, adds its header line and rebuilds the
    /// report; a file that cannot be read, or that is no steel list, changes nothing after its message.
    void ReadDifferenceKlt();
    /// ReadDifferenceKlt without the rebuild; false when nothing was subtracted and no header line added.
    bool SubtractDifferenceList();
    /// Reads the project link of the file: the list's folder and names, the project database, the drawing
    /// and the plan multiplier. False, after the message naming its line, when the list gives a number of
    /// plan copies that no project builds.
    bool ReadProjectLink(const QString& path);

    // The project total.

    /// Reads the plans of the module's current project file (a summary file, or one project database whose
    /// every drawing counts once) into the project total's tables, emptied first.
    void ReadSummaryFile();
    /// Adds what the project database at `databasePath` holds for the plans to be totalled. Nothing when it
    /// cannot be opened.
    void BuildProjectTotal(const QString& databasePath);
    /// Prints the project total list from its tables: a row per plan or segment, the totals per steel grade,
    /// the mount parts and the connecting elements.
    void PrintProjectTotal();
    /// Adds `value` to the grade total of `kind` and `name`, a new one when there is none; nothing when
    /// `include` is 0.
    void AddToGradeTotals(int kind, double value, const QString& name, int include);

    // Files beside the steel list.

    /// Writes `lines` as UTF-8 with a byte-order mark, each ended by a line feed; later empty lines are
    /// skipped, and `convert` writes the diameter signs as "%c". With `enabled` 0 or no lines the file is
    /// deleted instead. A file that cannot be written is reported and not left behind; one that is the steel list
    /// itself, as a link beside it or the list's own name can be, is reported and kept: the list is never written
    /// over nor deleted. A named pipe, socket or folder under the file's name is neither written nor deleted.
    void WriteTextLines(const QString& file, int enabled, const std::vector<QString>& lines, int convert);
    /// The same for lines of bytes; `convert` writes the single-byte diameter signs as "%%c". With `empty`
    /// kept, every line is written.
    void WriteByteLines(const QString& file, int enabled, const std::vector<QByteArray>& lines, int convert,
                        EmptyLines empty = EmptyLines::skippedAfterFirst);
    /// Deletes "kolt.tx0" (bit 0) and "kolt.tx1" (bit 1) of the temporary folder, as `RemoveTempFile` does;
    /// without one, says so the first time for the list.
    void DeleteTempTextFiles(int mask);
    /// Writes `lines` into the copy `file` in the shared temporary folder as `WriteTextLines` does with the
    /// diameter signs as "%c", never through a link: a link of this user's is replaced by the file. Another user's
    /// link, file or other entry under the name stays untouched; the lines then go to a new file beside it
    /// ("kolt-1a2B3c.tx0"), which the user is told.
    void WriteTempTextLines(const QString& file, int enabled, const std::vector<QString>& lines);
    /// Deletes the copy `file` in the temporary folder as `RemoveFileBeside` does, but never another user's entry.
    void RemoveTempFile(const QString& file) const;

    /// Reads the module's settings as opening a list does: finds and reads the module INI, then the language
    /// table, the current language's texts and the list options. Changed files are written when the outermost
    /// INI session ends, this call's own when no caller holds one.
    void ReadModuleSettings();
    /// The first part of it, which a project total needs alone: finds the module INI and reads it.
    void ReadModuleIni();

    // Locating files and the languages.
    bool FindModuleIni();
    bool FindDataFile(const QString& name, QString& path) const;
    /// Where FindDataFile finds nothing: the first place it looks at that holds something under `name` that is no
    /// plain file this user may read (a folder, a pipe or a device, a link without end), and what the open met
    /// there. None where nothing is under the name anywhere.
    std::optional<std::pair<QString, QVX_QT_Unopened>> FindUnreadableDataFile(const QString& name) const;
    QString ReadLanguageTable();
    int IsLanguageDllChanged(int slot, const QString& library) const;
    bool CheckLanguageFile(const QString& name, QString& path) const;
    void LoadLanguageDll();
    void InitLanguage();
    void StoreCurrentLanguage();
    /// Makes slot `slot` the current language and reads its file.
    void SwitchLanguage(int slot);

    // The language file.
    void SprachTexteLesen(int slot, const QString& library, const QString& fallback);
    /// Whether the language file at `file` lacks a numbered text that reading it takes, or holds one as "@".
    static bool LanguageFileLacksTexts(const QString& file);
    void SyncTextSection(const QString& section, std::span<const TextEntry> entries, std::vector<QString>* texts);
    void ReadTextSection(const QString& section, std::vector<QString>& texts);
    /// Splits a column's caption at its "|" into the record's lines, trimmed, up to the first empty piece and at most
    /// six. True when the caption holds more lines than those six.
    static bool SplitColumnCaptions(SPALTE& record, const QString& caption);
    void ReadLanguageIni();
    /// Fills a column record from its caption: one line, or two at the first "|"; the width is the longer
    /// line's length, at least `minimum`; a "|" with text behind it sets `twoLines`.
    static void SetColumnCaption(ColumnRecord& record, const QString& caption, int& twoLines, const QString& prefix,
                                 const QString& suffix, int minimum);
    /// Widens the connecting elements' text column to the longest connecting-element text and 2.
    void AdjustConnectionTextColumn();
    /// Reads the widths of a project summary column from `languageFile` (`defaultValue` where it has none) and lays
    /// out its caption lines and formats.
    void ReadSumProjColumn(SumProjColumn& column, QString& caption, const QString& key, int textWidth, int& twoLines,
                           const QString& defaultValue, const QString& languageFile);

    // The module INI, the options and the table layouts.
    void KoltIniLesen();
    /// The options of the language file; a list that asks for BVBS records keeps them on.
    void ReadOptions();
    /// Fills layout table `which` from its section of the language file; text-size mode 1 scales the widths
    /// by the text-size factor, mode 0 adds the two factor records of a bending list.
    void ReadTableLayout(LayoutTable which, int textSizeMode);
    /// Fills record `column` of `table` from a definition: number, width (times `factor`) and caption, or
    /// the fallback caption when the definition gives none. True when the definition's caption holds more lines
    /// than the record keeps.
    static bool ReadColumnDefinition(int column, const QString& definition, const LayoutDefault& fallback,
                                     const std::vector<QString>& captions, std::vector<SPALTE>& table, double factor);
    /// The four bending-list tables of the norm, then the section, variable and summary tables.
    void ReadListLayouts();

    // Reading a steel list.

    /// Reads the steel list at `path` into the document's tables, appending to what they hold. True when the
    /// file was read to its end (or to "ENDE") and named a version that the module reads, or any version in a
    /// batch run; false after a message otherwise, with what was read up to the failing line kept.
    bool ReadKltFile(const QString& path);
    /// Sets the norm of the bending lists ("DIN", "ISO" or "BS", in any case) with its sections and columns;
    /// another name leaves them, shows a message and gives false.
    bool ApplyNorm(const QString& name);

    // The catalogue.

    /// Chooses the norm INI and its fallback for this open and hands them to the catalogue; false, after a
    /// message, when neither file is found.
    bool ChooseNormIni();
    /// Appends the catalogue's mesh, bar and spacer types to the document's tables, after a message when the
    /// catalogue has no version line. Always true.
    bool LoadCatalogueTables();
    void LoadMeshTypes(const QVX_CKoltTabBase& catalogue);
    void LoadBarTypes(const QVX_CKoltTabBase& catalogue);
    void LoadSpacerTypes(const QVX_CKoltTabBase& catalogue);
    /// Keeps the bar types that the printed bar tables show, in ascending diameter, points the bar positions at
    /// them and sets the widths of the diameter column.
    void PrepareBarTypeTable();
    /// Sets the least width of the diameter column (where a bar position has a fractional diameter, 5 or its
    /// widest such diameter and a blank) and the widest display text of the bar types the positions use.
    void MeasureBarPositions();

    // Entry of positions and elements.

    /// Appends `position` to `positions`, tied to the first bar type of its diameter and grade (a new one when
    /// none fits), and weighed; its index.
    int AddBarPosition(std::vector<SM_POS>& positions, SM_POS position);
    /// Ties `position` to its mesh type, or to a new one made from its weight, and appends it when its count is
    /// above 0; its index, or -1 when nothing was appended.
    int AddMeshPosition(std::vector<SM_POS>& positions, SM_POS position);
    /// Appends `spacer` and adds its weight to the total; its index.
    int AddSpacer(std::vector<ABSTANDHALTER>& spacers, ABSTANDHALTER spacer);
    /// Stores `element` of a bar of `position`, or adds its count to an equal one; the index of either.
    int AddConnectingElement(VERB_ELEM element, SM_POS& position);
    /// Gives `element` its key from the bar type of `position`'s diameter, which becomes the position's type.
    void KeyConnectingElement(VERB_ELEM& element, SM_POS& position);
    /// The stored connecting element that the keyed `element` is one with; end() when there is none.
    std::vector<VERB_ELEM>::iterator FindConnectingElement(const VERB_ELEM& element);
    /// Appends the over-length and processing marks of the options to the grade texts of the bar positions.
    void MarkOverlengthPositions();
    /// Builds the weight of each steel grade anew from the positions.
    void SumWeightsBySteelGrade();

    // Texts of numbers in the lists.

    /// The diameter of `type`: its name when the options ask for it; else "%4i", "%-4i" or "%i" (mode 0, 1,
    /// other) for a whole diameter and "%4.1f", "%-4.1f" or "%1.1f" otherwise.
    QString FormatDiameter(int mode, const STAB_TYP& type) const;
    /// `metres`, or inches in inch mode, in `width` characters: whole millimetres in millimetre mode, else with the
    /// decimals of the options.
    QString FormatLength(int width, double metres) const;
    /// An angle in degrees as the list prints it: with the list's decimals, whole in a list in millimetres; no unit
    /// factor applies.
    QString FormatAngle(double degrees) const;
    /// `metres` in the list's unit, inches in inch mode, converted from the decimal the length was written as, so
    /// that a half stays a half: 0.04445 m is 1.75 in, though it lies a hair below in single precision.
    double inListUnit(double metres) const;

    // The page, the display list and the text buffer of the printed lists.

    /// Takes the page geometry from the defaults file's page layout and the application's printer.
    void InitPageLayout();
    void DrawText(int x, int y);
    /// A move (`kind` 0) or a line to (x, y).
    void PlotTo(int kind, int x, int y);
    void SetTextAlignment(int horizontal, int vertical);
    /// Turns the texts drawn after it by `radians`, counter-clockwise; 0 sets them upright again.
    void SetTextDirection(double radians);
    void GetTextAlignment(int& horizontal, int& vertical) const;
    /// Text size class 1 (line height) to 4; another class keeps the size.
    void SetTextSize(int sizeClass);
    void SetLineWidth(bool picture);
    void DrawHorizontalLine(int y);
    void ResetDrawingOrigin();
    void GetTextExtent(int& width, int& height) const;
    /// Sends what was recorded as one picture, then empties the display list.
    void OutputPicture();
    /// `value` with the weight decimals.
    QString FormatNumber(int width, double value) const;
    /// `text` right-aligned in `width`, left-aligned in -`width`.
    QString FormatText(int width, const QString& text) const;
    /// `degrees` with the list's angle decimals in at least `width` characters, followed by the degree sign.
    /// An angle that rounds to zero prints as 0, never as -0.
    QString FormatAngle(int width, double degrees) const;
    /// The same without the degree sign, as the coordinate table shows angles.
    QString FormatAngleNumber(int width, double degrees) const;
    /// `value` with 2 decimals in at least `width` characters, halves rounded up as the decimals it was worked
    /// out from give: 2 x 5.25 x 2.15 m2 is 22.58.
    QString FormatFixed2(int width, double value) const;
    /// Prints `value` as FormatFixed2 gives it.
    void PrintFixed2(int width, double value);
    /// FormatLength into the text buffer, printed while the print switch is on; the value read back.
    double PrintLength(int width, double metres);
    /// FormatNumber into the text buffer, printed; the value read back.
    double PrintNumber(int width, double value);
    /// Replaces "@V" and what follows it by the option text of processed meshes; false without "@V".
    bool ExpandVersionPlaceholder(QString& text) const;
    /// Prints a text file of the data folder line by line, as text or into the picture.
    void PrintTextFile(bool graphic, const QString& name);
    void PrintTextLine(bool graphic, const QString& line);
    /// The gross steel of the meshes that the cutting uses, as text lines or as a picture; the grade's gross
    /// mesh weight is its total.
    void DrawListTable(bool graphic, int gradeIndex);

    // The mesh cutting. It runs only when its results are read, once per report.

    /// Cuts the mesh positions anew into the cutting list, and sets every mesh type's standard-mesh count;
    /// a position too small to cut is named in a message. Clears the recompute flag.
    void createMattenSkizze();
    /// The cutting list, cut first when the recompute flag is set.
    const std::vector<B_MAT>& MeshCutList();
    /// Sets the mesh types' standard-mesh counts to those of the cutting of grade `gradeIndex` alone.
    void TakeMeshCountsOfGrade(int gradeIndex);
    /// The grade's gross mesh weight as its gross steel table sums it, nothing printed; kept as the grade's
    /// gross weight when above 0.
    double ComputeMeshGrossWeight(int gradeIndex);

    // The mesh cutting sketch and the list-mesh table.

    /// The cutting list as pictures: per grade its heading, every standard mesh to scale with its pieces
    /// dimensioned and marked, then the gross steel table and the list-mesh table.
    void OutputMeshCutSketch();
    /// Draws `entries`, meshes of grade `gradeIndex` that the cutting shows at its test levels, as a sketch.
    void DrawCutListSketch(int gradeIndex, const std::vector<B_MAT>& entries);
    /// Places and labels the standard mesh of cutting-list entry `entry`; `count` entries follow it in all.
    void DrawStandardMesh(int entry, int count);
    /// Draws the piece of cutting-list entry `entry` inside the mesh before it.
    void DrawMeshPiece(int entry);
    /// Draws the pending outline of the last standard mesh.
    void DrawMeshFrame();
    /// The text buffer at (x, y), turned by `radians`.
    void DrawRotatedText(int x, int y, double radians);
    /// A piece's dimension of `metres` into the text buffer, in the unit the options ask for, rounded as the lists
    /// round it.
    void FormatMeshDimension(double metres);
    /// Ends the current picture and goes on at the top of a new page: under the kept heading of the cutting
    /// sketch, or, for a bending list, after its column lines, under its table head.
    void ContinuePictureOnNewPage();
    /// The table of the list meshes that grade `gradeIndex` uses, as a picture; nothing without list meshes.
    void OutputListMeshTable(int gradeIndex);
    /// The head of the list-mesh table at the current height.
    void DrawListMeshHead();

    // The bar schedule tables of one steel grade.

    void PrintBarTablesPerDiameter(const QString& grade, double unitFactor, bool connections, int gradeIndex,
                                   bool& remarks);
    /// 1 when the grade has no bar positions, 2 when its diameters do not fit on a line, else 0.
    int PrintBarTableByDiameterColumns(const QString& grade, double unitFactor, bool connections, int gradeIndex,
                                       bool& remarks);
    void PrintBarTableSingle(const QString& grade, double unitFactor, bool connections, int gradeIndex,
                             bool& remarks);
    /// The straight and the machined bars of the grade, and their summary.
    void PrintProcessedBarsTable(const QString& grade);
    /// Clears the table sums of the grade's bar types: those of its name and those its bars use, which a grade
    /// printed under another name than it was read with (as with connecting elements) shares with the grade
    /// it was read with. The other grades keep theirs.
    void ResetBarTypeSums(const QString& grade);
    /// Which bar types bars of the printed grade use, by index.
    std::vector<bool> barTypesOfGrade(const QString& grade) const;
    /// Clears the table sums of every bar type, and those kept for each grade, as each report starts.
    void ClearAllBarTypeSums();
    /// Keeps the sums that the tables of grade `gradeIndex` left in the bar types.
    void KeepBarTypeSums(int gradeIndex);
    /// Puts back the sums kept for grade `gradeIndex`; the types keep theirs where none were kept for it, as
    /// before a report has printed its bar schedule.
    void TakeBackBarTypeSums(int gradeIndex);
    /// Adds a row to the straight or the machined sums of its type; a position without a shape is straight.
    void AddToBarTypeSums(STAB_TYP& type, const SM_POS& position, const BIEGEFORM* shape, double total);
    /// The lengths of `grade`'s bars by type in the list's unit, summed as the schedule prints them, printed or not.
    std::vector<double> printedBarLengths(const QString& grade);
    void CountSupportStirrups(int shapeIndex, const SM_POS& position);
    void PrintConnectionMarks(const SM_POS& position);

    // The mesh list tables of one steel grade; the flags tell whether a printed mesh is bent once or twice.

    /// The used mesh types by name, into the sorted mesh types.
    void SortMeshTypes();
    void PrintMeshTablesPerType(const QString& grade, double unitFactor, int gradeIndex, bool& remarks, bool& bent,
                                bool& twiceBent);
    /// 1 when the grade has no mesh positions, 2 when its mesh types do not fit on a line, else 0.
    int PrintMeshTableByTypeColumns(const QString& grade, double unitFactor, int gradeIndex, bool& remarks, bool& bent,
                                    bool& twiceBent);
    void PrintMeshTableSingle(const QString& grade, double unitFactor, int gradeIndex, bool& remarks, bool& bent,
                              bool& twiceBent);

    // The sort keys of position marks.

    /// The keys of the spacers' names, and the spacers in their order.
    void SortSpacersByMark();
    void BuildMountPartKeys();
    /// The mount parts in the order of their marks.
    void SortMountParts();

    // The printed steel list.

    /// The whole list into the report: page heads, the bar schedule and mesh list of each grade, spacers,
    /// mount parts and the free texts.
    int PrintSteelList();
    /// Tells the user when a line of the list or total just printed passed the page's line, which cuts it.
    void sayWhereThePageCuts() const;
    /// A page feed and the head of the list's project, plan and component.
    int PrintPageHead();
    /// The free texts of `kind` (1 at the head, 2 at the end).
    int PrintRemarks(int kind);
    /// The mount-part table of `parts`, `count` plans of it.
    void PrintMountParts(int count, std::vector<EINBAUTEIL>& parts);

    // The summary tables of the bar steel, drawn as pictures; in a DXF export each is a block.

    /// Per bar steel grade (only the grade `gradeIndex` when it is not -1) the straight and the machined bars
    /// of each diameter with count, length and weight; `titleSuffix` ends each title.
    void OutputSummaryBendingList(const QString& titleSuffix, int gradeIndex = -1);
    /// The spacer types with their counts beside the support stirrups with count and height.
    void OutputCountTable();
    /// Per bar steel grade (only `gradeIndex` when it is not -1) the weight per metre, total length and weight
    /// of each diameter, in the columns of the "SummeBiegeListe2/SummaryBendingList2" layout.
    void OutputWeightTable(const QString& titleSuffix, int gradeIndex = -1);
    /// The project total by diameter: per bar steel grade of the project, a row per plan and a column per bar
    /// type, with column sums and the total.
    void OutputProjectTotalByDiameter();
    /// Closes the frame of the rows drawn so far; unless `closeOnly`, sends the picture and draws the head of
    /// the next part of the table.
    void DrawProjectTotalHead(bool closeOnly, DiameterSummaryLayout& layout);

    // The DXF drawing of the graphic lists.

    void DxfWriteHeader();
    /// Starts the DXF block of the next picture: `continueFlag` 0 in the next grid cell, 1 in the current one.
    void DxfBeginBlock(int continueFlag);
    void DxfEndBlockAndInsert();
    /// Writes the graphic lists as a DXF drawing beside the steel list, or beside the report of a project
    /// total, replacing the file of that name.
    virtual void ExportDxf();
    /// The DXF drawing's file: the steel list's (or the project report's) folder and name, "," as "_" after
    /// message 221, and ".dxf"; empty when the document has no name.
    QString DxfFileName();

    // Bending shapes and variable lengths.

    /// One varying segment value of a shape ("VAX").
    struct VaryingValue {
        int number = 0;          ///< 1 to 20: segment value number - 1 varies
        bool twoValues = false;  ///< the variants give a second number (a radius) for it
    };
    /// Reads a shape line ("BGFM") into `shape`: the number and the values in use for its code, the hooks, the
    /// mandrel and the values, which `variant` gets too; free forms put their values into `pendingLegs`. A
    /// continuation ("-", "--") only adds five more legs.
    void ReadShapeLine(QString fields, BIEGEFORM& shape, VARL& variant, std::vector<float>& pendingLegs);
    /// Reads a point of a free form ("BGKO"): x, y, the bulge and, for the shapes 37 and 38, z.
    void ReadLegLine(QString fields, XABSCHN& point, int shapeNumber) const;
    /// Reads the two angles of a free form ("BGKW"), in degrees.
    void ReadShapeAngles(QString fields, float& angle1, float& angle2) const;
    /// Reads which segment values vary ("VAX") into `varying` and marks them variable in `shape`; a field
    /// holding "r" asks a second number (a radius) for the value before it.
    void ReadVaryingDimensions(QString fields, BIEGEFORM& shape, std::vector<VaryingValue>& varying) const;
    /// Reads a variant of `shape` ("VAXL", or "VAXA" with a name when `named`) into `variant`: its count,
    /// length and a number (two where asked) for each varying value, and the sloped legs they give.
    void ReadVariableLengthLine(bool named, QString fields, const BIEGEFORM& shape,
                                const std::vector<VaryingValue>& varying, VARL& variant) const;
    /// The length of `shape` without its hooks, for a position of `length`, then its hook lengths; nothing in
    /// lists of the new format, which give the hook lengths.
    void ComputeLengthCorrection(BIEGEFORM& shape, float length) const;
    /// Gives the hooks that `shape` has what `length` holds beyond the shape, halved for two; nothing in lists
    /// of the new format.
    void ComputeHookLengths(BIEGEFORM& shape, float length) const;
    /// Makes `shape` a straight bar of the position's length.
    void SetStraightShape(const SM_POS& position, BIEGEFORM& shape) const;
    /// Clears the current shape before a bar line; its end hook type, free-form flag, hook count, first angle
    /// and hook lengths stay.
    void ResetCurrentShape();
    /// Empties the count, length and numbers of `variant`; its name stays.
    void ClearShapeDimensions(VARL& variant) const;
    void ClearShapeSegments(std::vector<VaryingValue>& varying) const;
    /// Shapes 19 and 21: the sloped leg (value 5) of `shape` and of `variant` from the values 1 and 2.
    void UpdateSlopedLegs(BIEGEFORM& shape, VARL& variant) const;
    /// What a position's first variant sets in its shape: the varying values (free forms: the pending legs
    /// they give), the sloped legs and the length correction for the variant's length.
    void ApplyFirstVariant(BIEGEFORM& shape, SM_POS& position, const std::vector<VaryingValue>& varying,
                           VARL& variant, std::vector<float>& pendingLegs) const;
    /// Sets the number of a British Standard shape code; the number of values in use, 0 for an unknown code.
    int LookupBsShapeCode(const QString& code, BIEGEFORM& shape) const;

    // The bending lists.

    /// The bending lists of bars and of bent meshes, as the option asks for them, into the report; each
    /// written position also gets its BVBS record while the records are asked for.
    void OutputBendingList();
    /// The head of a bending-list table on the current page: the head text file, the title and the captions.
    void PrintBendingListHead(const QString& file);
    /// The cells of one row and its picture; leaves the current y below the row.
    void PrintBendingListRow(int kind, int index, int pointCount, int specialPoint);
    /// The shape's values in the dimension columns, on the row's first line.
    void PrintShapeValueColumns(float diameter);
    /// The lines of the dimension columns from `y1` to `y2`; mode 1 closes the value row, mode 0 the head.
    void DrawDimensionColumnLines(int mode, int y1, int y2);
    /// The vertical lines of the table from its title box down to the current y.
    void DrawBendingListColumnLines();
    /// Finds the column of each kind among the first `count` columns of the placed list.
    void MapBendingListColumns(int count);
    void MapCoordinateColumns(int count);
    void PrintPositionComments(int index, int kind);
    void PrintClosingAngleLine();
    /// The coordinates of the free-form points of `shape`, starting at its own first entry of the section list,
    /// under the row of `position`; a table longer than the page goes on over the next pages.
    void PrintCoordinateTable(int pointCount, const BIEGEFORM& shape, const SM_POS& position);
    void PrintCoordinateTableHead(int x0, int& y);
    void PrintVariableLengthTable(int index);
    void PrintVariableLengthHead(int x0, int blocks, int blockStep);
    /// The line under the variable-length table of a bar whose variants the bending file sends none of.
    void PrintVariantsNotSentLine();
    /// The lines of the note under a bent mesh's picture that says about which axis it bends, broken between
    /// words to fit the picture column.
    QStringList meshBendingNoteLines(const SM_POS& position) const;
    /// The lines of a bent mesh's type in its cell: the type whole, or broken between its words, and a word between
    /// its characters, where it is longer than the column holds.
    QStringList meshTypeLines(const SM_POS& position) const;
    /// The picture of the current row; the lowest y it used for a table of notes, else 0.
    int DrawShapePicture(int listKind, float mandrelRadius, int position, int pointCount, int specialPoint,
                         int mandrelFlag, const QString& mandrelText, float barDiameter);
    /// The strokes and the letter of a connecting element at point `end` of the picture, towards `neighbour`.
    void BuildConnectionSymbol(ConnectionSymbol& record, int end, int neighbour, const QString& text);
    /// A table line one and a half rows lower, then the page break.
    void breakBendingPageBelow();
    void drawTableLine(int x1, int y1, int x2, int y2);
    /// The right edge of dimension column `column`.
    int dimensionRight(int column) const;
    static const QString& listText(const std::vector<QString>& texts, int key);

    // BVBS records.

    /// The geometry of `position`'s shape as its picture and its BVBS record show it: the shape copied, rewritten
    /// for the list's norm and fitted into `frame`. Throws std::invalid_argument for a position without shape or
    /// a shape index outside the table.
    kolt::BendingGeometry PositionGeometry(const SM_POS& position, const kolt::PictureFrame& frame) const;
    /// The variable-length rows of `position`, each with its values in the slots of the shape its picture is drawn
    /// as, rewritten for the list's norm: those of its rows that the table holds, as they are for a position
    /// without shape.
    std::vector<VARL> PictureVariants(const SM_POS& position) const;
    /// While the option "BewehrungsdatenBVBS" is 1, appends the BVBS records of `position` to m_aBvbsLines;
    /// `geometry` is that of its shape, null for a mesh without one. Throws std::invalid_argument for a bar
    /// without shape and for rows outside the variable-length table; nothing is appended then.
    void WriteBvbsRecord(const SM_POS& position, const kolt::BendingGeometry* geometry);

    /// Whether `file` is the file opened (the steel list, or the project database or summary file of a total) or a
    /// project database the total read, as a link under the name of a file beside it can be.
    bool isFileRead(const QString& file) const;
    /// Whether writing `file` would replace a file read, or through a link any steel list, project database or
    /// summary file, such as the database the list closes into; or would make a file where a link leads to none.
    bool writesOverSteelList(const QString& file) const;
    /// Why `file` is not written, where `writesOverSteelList` holds for it, in the words of the system's reasons.
    QString whyNotWritten(const QString& file) const;
    /// Deletes `file` beside the list, unless it is the steel list itself, as a list can be named as such a file, or
    /// no regular file (a named pipe or a folder under its name is kept).
    void RemoveFileBeside(const QString& file) const;

    QString m_strListFile;       ///< the file opened, as named: a steel list, or a total's database or summary file
    QStringList m_TotalDatabases;  ///< the project databases that the project total was built from
    QString m_strDocFolder;      ///< folder of the steel list, with a trailing separator
    /// The folder that the list's folder reached as the list was read, its links followed then, with a trailing
    /// separator; empty until then, and where it reached none.
    QString m_strReadFolder;
    /// The same of m_strProjectFolder, as the list named it.
    QString m_strReadProjectFolder;
    /// The same of each folder above the list's, nearest first.
    QStringList m_ReadFoldersAbove;
    QString m_strProjectFolder;  ///< folder of the project database, with a trailing separator, or empty
    QString m_strProjectSubFolder;  ///< folder of the steel list below the project's, with a trailing separator
    QString m_strProjectDbName;     ///< base name of the project database, without ".mdb"
    QString m_ProjectNumber;        ///< the project total's number: the database or summary file's name
    int m_PlanMultiplier = 1;       ///< identical plans built, which every project quantity counts
    int m_SortProjects = 1;         ///< "SortProjekte/SortProjects" of the project total
    bool m_ProjectTotal = false;    ///< opened on a project database or summary file

    // The project total's tables.
    bool m_BuiltFromDatabase = false;  ///< every drawing of one database, once
    std::vector<PLANV> m_Plans;        ///< the plans of the summary file's current database
    std::size_t m_CurrentPlan = 0;
    bool m_TotalReadFailed = false;  ///< a read of the database being totalled failed after it was opened
    std::vector<INDEX_2001c> m_ProjectIndex;
    std::vector<BEWEHRUNG> m_Reinforcement;
    SUM_DIM m_DiameterTemplate;  ///< a row of the diameter summary with no grade yet ("-") and no weights

    // The report.
    int m_ReportOutput = 0;       ///< 1 while a report is built; the list printers may clear it
    int m_RecordingSwitch = 1;    ///< the next build writes the report file, and the pictures record
    int m_AlignRecording = 1;
    int m_AlignHorizontal = 0;
    int m_AlignVertical = 1;
    int m_ReportUnit = 0;         ///< the unit of the open report file (2)
    QString m_strReportFile;      ///< the steel list's report
    QString m_strProjectReportFile;  ///< the project total's report
    KoltOutputRecord m_Output;    ///< what the printed lists copy for the files beside the list
    std::vector<QByteArray> m_aBvbsLines;  ///< the finished BVBS records, written as ".abs"
    QStringList m_BvbsGrades;              ///< the grades of the positions that have records among them
    QStringList m_BvbsMeshTypes;           ///< the mesh types of the meshes that have records among them

    std::array<QString, languageSlots> m_aLanguageSuffix;
    std::array<QString, languageSlots> m_aLanguageName;
    std::array<QString, languageSlots> m_aLanguageDll;
    std::array<QString, languageSlots> m_aLanguageDllStamp;
    QString m_strLanguageFile;
    QString m_strLanguage;

    std::vector<QString> m_aLanguageTexts, m_aSteelListTexts, m_aConnElemTexts, m_aMeshListTexts, m_aSpacerTexts,
        m_aMountPartTexts, m_aMeshCutTexts, m_aSumBendTexts, m_aSumBend2Texts, m_aListMeshTexts, m_aSumProjTexts,
        m_aBendTexts, m_aBendCaptionsDin, m_aBendCaptionsIso, m_aBendCaptionsBs, m_aSectionCaptions,
        m_aVariableCaptions, m_aSumBend2Captions;
    std::array<QString, listKinds> m_aListHeadFile;
    std::array<QString, listKinds> m_aListTailFile;

    KoltOptionBlock m_Options;
    /// The module-wide settings as this list last left them; none before it opened.
    std::optional<KoltSettingsInForce> m_SettingsInForce;
    int m_SpaltenGrenzeBild = 1;
    float m_SchriftFaktor1 = 1.0f;
    float m_SchriftFaktor2 = 0.7f;
    std::array<int, 14> m_ListenmatteSpalten{};
    std::vector<int> m_PosPlanText;
    int m_PosPlanTextAnzahl = 0;

    /// The text-size factor of the graphic pages, computed by the page layout.
    double m_TextSizeFactor = 1.0;
    std::array<TableLayout, layoutTableCount> m_Layouts;

    std::array<ColumnGroup, columnTableCount> m_Columns;
    std::array<SumProjColumn, 3> m_SumProjColumns;
    ColumnMinimums m_Minimums;

    int m_WeightDecimals = 3;
    QString m_WeightFormat = QStringLiteral(".3f");
    int m_AngleDecimals = 0;

    // The list as read is held in `SteelListContents`.
    bool m_TempFolderMissingTold = false;  ///< the user was told that there is no temporary folder
    /// Stores a head line; when ten are stored, it replaces the tenth.
    void AddHeadLine(const QString& line);

    BIEGEFORM m_CurrentShape;

    // The project total.
    std::vector<SUM_DIM> m_SumDimRows;               ///< the rows of the diameter summary
    std::vector<MATERIAL_TYP> m_ProjectSteelGrades;  ///< the grade totals of the project

    // The printed lists.
    DrawingState m_Drawing;
    QString m_TextBuffer;  ///< what DrawText draws and the tables print
    int m_TextHeight = 0;
    std::vector<STUETZ_TYP> m_SupportTypes;
    std::vector<MATTEN_TYP_SORT> m_SortedMeshTypes;
    std::vector<B_MAT> m_MattenB;  ///< the mesh cutting list of the whole list
    MeshSketchState m_Sketch;
    QString m_PlanIndexText;  ///< printed behind the plan number
    int m_SketchX = 0;        ///< x of the mesh cutting sketch being drawn
    int m_StirrupsCountedGrade = -1;  ///< the grade whose support stirrups the report has counted
    /// The bar types as each grade's tables left their sums, by grade index. Grades share types, so the sums in
    /// the types after the whole list are those of the last grade that used each.
    std::map<int, std::vector<STAB_TYP>> m_KeptBarTypeSums;

    // The bending lists.
    BendingListState m_BendingList;
    /// The geometry of the current row's shape.
    kolt::BendingGeometry m_Geometry;
    /// The labels of the current row's picture.
    kolt::ShapeLabels m_ShapeLabels{0, 1.0f};
    PlacedColumns m_CoordinateColumns;
    std::vector<int> m_CoordinateColumnOf;
    PlacedColumns m_VariableColumns;

  private:
    void placeBendingColumns(LayoutTable listTable, LayoutTable dimensionTable);
    /// Divides the picture column among the dimension columns in proportion to their widths, each at least its
    /// entry of `needs` (by column from 1) where the picture column holds them all.
    void placeDimensionColumns(const std::vector<int>& needs);
    /// The width each dimension column needs for the values of `positions` (by column from 1), the last one also
    /// for the hook lengths side by side.
    std::vector<int> dimensionNeeds(const std::vector<SM_POS>& positions) const;
    /// The start and end hook lengths of `shape` as the dimension columns show them.
    std::pair<QString, QString> hookLengthTexts(const BIEGEFORM& shape) const;
    /// The page title in its box, in lines that the page holds; leaves `g_CurrentY` below the box.
    void printBendingTitle();
    void printBendingCaptions();
    void printDimensionCaptions();
    /// Whether a mesh of `grade` has a row in the grade's bending table: flat meshes have none.
    bool hasBentMesh(const QString& grade) const;
    /// Sends the flat meshes of `grade` to the machine, where the grade has no bending table to send them.
    void sendFlatMeshesOf(const QString& grade);
    void takeBendingListOptions(bool mesh);
    QString bendingTableTitle(const QString& grade, bool mesh) const;
    void printBendingTable(const QString& grade);
    void printBendingPosition(int index);
    void prepareConnectionSymbols();
    kolt::ShapeSetting shapeSetting() const;
    kolt::PictureFrame pictureFrame() const;
    void readRowConnections(const SM_POS& position);
    QString connectionDescription(const SM_POS& position, const VERB_ELEM& element) const;
    void printRowTables(const SM_POS& position, int index);
    void printBendingTotal();
    void drawCell(int alignHorizontal, int x, const QString& text);
    void drawCellAt(int alignHorizontal, int x, int y, const QString& text);
    /// Makes room on the page for the row of the current shape, with `noteLines` lines of a note under its
    /// picture beyond the one every row has room for; a new page when the room is not left on this one.
    void reserveRowSpace(int noteLines);
    /// The texts of a row's single and total lengths (and a mesh's width), and its weight in kilograms.
    struct RowAmounts {
        QString length, total, width;
        double weight = 0;
    };
    RowAmounts rowAmounts(const SM_POS& position) const;
    /// A text of a row in the column of kind `kind`, aligned 1 to its left edge, 2 centred or 3 to its right
    /// edge, `inset` in from that edge.
    struct RowCell {
        int kind = 0, alignHorizontal = 1, inset = 0;
        QString text;
    };
    /// The texts of the row of `position` bent as `shape` in the table's text size: every cell but its mark and
    /// a mesh's type, which stand in sizes and lines of their own.
    std::vector<RowCell> rowCells(const SM_POS& position, const BIEGEFORM& shape) const;
    /// Widens the mark, mesh type, total-length and weight columns of `records` to hold the longest mark and
    /// mesh type and the widest values of the rows of the list and the total weight, each a blank from the next
    /// column; a column of the kinds `unsized`, which the layout gives no width, to hold the values of each of
    /// its cells too.
    void fitValueColumns(std::vector<SPALTE>& records, const std::vector<int>& unsized) const;
    /// Widens the column of a mesh list's types in `records` to hold types of `characters`, by width taken from
    /// the picture column, so that the table keeps its width. A longer type than a list's usual names widens
    /// it only so far, and is broken over lines of its cell, so that it does not push the table past a page.
    void fitMeshTypes(std::vector<SPALTE>& records, int characters) const;
    void printRowCells(const SM_POS& position);
    bool printMandrelCell(const SM_POS& position, float& radius, QString& text);
    void printHookCell();
    /// The dimension column (from 1; 0 for none) and the text of value `k` of `shape`.
    std::pair<int, QString> shapeValueCell(const BIEGEFORM& shape, int k, float diameter) const;
    /// Whether the last dimension column holds the two hook lengths of `shape`.
    bool showsHookLengths(const BIEGEFORM& shape) const;
    /// The text of the value of `shape` that the last dimension column holds beside its hook lengths, on a line of
    /// its own under them: the radius of a round bend under DIN, whose layout has no column for it. None where no
    /// value falls there; the angle g of a "31", which the variable table and the angle line show, never does.
    std::optional<QString> valueUnderHookLengths(const BIEGEFORM& shape, float diameter) const;
    /// The cells of the coordinate table's rows, by column kind; false when a point names a coordinate the list
    /// lacks, with the rows before it.
    bool coordinateRows(int pointCount, const BIEGEFORM& shape, std::vector<std::array<QString, 11>>& rows);
    /// Draws `rows` under the coordinate table's head at `place`, one line each, and leaves its y at the last; a
    /// table longer than the page goes on on the next, under `position`'s mark and the table's head again.
    void printCoordinateRows(CoordinateTablePlace& place, const std::vector<std::array<QString, 11>>& rows,
                             const SM_POS& position);
    /// Ends the page of a coordinate table and begins the next with the mark of `position` and the table's head.
    void continueCoordinateTable(CoordinateTablePlace& place, const SM_POS& position);
    /// Ends the page under a row's picture and begins the next with the mark of `position`, for its coordinates.
    void coordinatesOnNewPage(const SM_POS& position);
    /// The columns of the variable-length table of `rows`, a position's rows as its picture shows them.
    void buildVariableColumns(std::span<const VARL> rows);
    /// Whether any of `rows` gives segment `segment` a radius.
    bool anyRadius(std::span<const VARL> rows, int segment) const;
    void repeatPositionMark(const SM_POS& position);
    /// The text that `column` of the variable-length table shows for `variant`, row `row` from 0.
    QString variableCell(const SPALTE& column, const VARL& variant, int row) const;
    /// Widens each column of `records` to hold the widest of its values in `rows`.
    void fitVariableValues(std::vector<SPALTE>& records, std::span<const VARL> rows) const;
    void printVariableRow(const VARL& variant, int row, int left, int y);
    /// The database, folders and plan multiplier of a "PDAT" record's fields.
    void readProjectDatabaseRecord(QString& fields);
    /// The page of the report from the page layout, handed to the line printer.
    void startPage();
    /// The lists of the report, into the open report file.
    void printReport();
    /// Opens report file `path` on the report unit, runs `print` into it and closes it; false, after a message
    /// naming the file, when it could not be opened or written or would be written over the steel list itself.
    bool writeReportFile(const QString& path, const std::function<void()>& print);
    /// The list files of the close, beside the steel list and in the temporary folder.
    /// The folder that the files beside the list are written into: m_strDocFolder, or the folder the list was read
    /// from where a link on its way was put elsewhere since, so that its files go into no other list's folder.
    QString filesFolder() const;
    /// `named`, or `read`, the folder `named` reached as the list was read, where `named` reaches another one now.
    static QString folderAsRead(const QString& named, const QString& read);
    void writeListFiles();

    // Closing into the project database.

    /// The project database the close writes into: the command line's, else the one the list names; empty
    /// when there is none.
    QString projectDatabasePath() const;
    /// The folders a database the list names without a folder is looked for in: the list's folder and those above
    /// it, each by its name where it still leads to the folder it reached as the list was read, else that folder,
    /// so that no link put elsewhere since leads the close into another project's database.
    QStringList databaseFolders() const;
    /// Writes the project head, the drawing and this steel list's totals, replacing those of an earlier
    /// close; stops at the first call that fails, with one message.
    void writeProjectDatabase();
    void showDatabaseFailure(const QString& path) const;
    void writeProjectHead(CProjectDbLink& link) const;
    /// The list's folder as named, which lies below the project database's folder `databaseFolder`; where a link
    /// inside the project on the way leads to another folder below the database's, that folder under the database's
    /// folder, so that a list named through such a link is stored where it lies, once.
    QString folderInProject(const QString& databaseFolder) const;
    /// The folder of the list that its drawing is keyed by in the project database `database`: its name where the
    /// database lies above that name, so that a link inside the project put elsewhere since keeps the list's drawing,
    /// else the folder its files go into.
    QString drawingFolder(const QString& database) const;
    /// The folder of the list below the project database `database` that its steel list is keyed by, with a trailing
    /// separator: the sub folder of its project, else, for a database found by name, the folders between the two;
    /// empty where the list lies beside the database.
    QString steelListFolder(const QString& database) const;
    /// The steel list's name in its drawing: the drawing name, and "_" and the segment where the list has one.
    QString steelListName() const;
    /// The name by which the list's drawing may be found in the project database `database` where none is stored
    /// under its `key`: its drawing name, as earlier closes may have stored it, unless a list of that name lies beside
    /// the database, whose drawing that is; then only its key.
    QString drawingByName(const QString& database, const QString& key) const;
    /// Finds or enters the drawing and this steel list, whose earlier rows go; the ids of both.
    std::pair<int, int> writeDrawing(CProjectDbLink& link, const QString& steelListKey) const;
    /// Puts the list's date, component lines and plan number into the first plan of drawing `name`, found by `file`.
    void refreshDrawing(CProjectDbLink& link, int drawing, const QString& name, const QString& file) const;
    void fillDrawingTexts(QVX_CDrawingData& record) const;
    void writeWeightRows(CProjectDbLink& link, int steelList);
    /// The rows by diameter of the bar grade `grade`, each bar type it uses weighed by its lengths as printed,
    /// to the printed place of weights.
    std::vector<QVX_CRCData> barRowsByDiameter(const QString& grade);
    /// The spacers' caption of the project summary, as the line printer lays it out.
    QString spacerCaption() const;
    void writeMountParts(CProjectDbLink& link, int drawing) const;
    /// Removes from `plan` the uses that this list stored there before of parts it no longer lists.
    void dropUnlistedMountParts(QVX_CProjectDB& database, int plan, const std::vector<QVX_CEbtData>& listed) const;
    void writeConnectingElements(CProjectDbLink& link, int steelList) const;

    // Building the project total.

    struct DrawingTotal;
    /// Which mount parts of a drawing's plans a list takes: all (no steel list), or those above 0 of a steel
    /// list, of its segment only for a segment list.
    struct MountPartFilter {
        bool ofSteelList = false;
        const QString* segment = nullptr;
    };
    void buildSummaryFileTotals(const QString& file);
    /// The module INI, the language of the project total and its language file, read again.
    void rereadProjectTotalSettings();
    void takeProjectHead(CProjectDbLink& link);
    /// `read`, the answer of a read from the database being totalled; a failed one is kept in `m_TotalReadFailed`.
    bool readFrom(bool read);
    /// Adds the rows of one drawing; false when it contributes nothing.
    bool addDrawingToTotal(CProjectDbLink& link, const QString& drawing, int copies, const MarkKeyLayout& keys,
                           DrawingTotal& total);
    void addSteelListsToTotal(CProjectDbLink& link, const QStringList& steelLists, int copies,
                              const MarkKeyLayout& keys, DrawingTotal& total);
    /// The copies of the pending plan of `steelList` from the current plan on, which is then taken; none when
    /// there is no such plan.
    /// Tells the user which plans of the summary file the build of `database` left pending: the database holds no
    /// drawing or steel list under their names, as after a rename or a deletion there.
    void nameMissingPlans(const QString& database) const;
    std::optional<int> takePlanOf(const QString& steelList);
    void addBarRows(CProjectDbLink& link, int steelList, int copies, const QString& segment, INDEX_2001c& row);
    void addReinforcementRows(CProjectDbLink& link, int steelList, int type, int copies, const QString& segment,
                              INDEX_2001c& row);
    void appendReinforcement(const QVX_CRCData& stored, int copies, const QString& segment, INDEX_2001c& row);
    void collectMountParts(CProjectDbLink& link, DrawingTotal& total, int copies, const MarkKeyLayout& keys,
                           const MountPartFilter& filter);
    void collectConnectors(CProjectDbLink& link, int steelList, int copies, const QString& segment,
                           DrawingTotal& total);
    /// A drawing with a whole-drawing list prints its segments' rows without counting them twice.
    void leaveSegmentsOutOfTotals(DrawingTotal& total);
    void finishProjectTotalRun(std::vector<EINBAUTEIL> parts, std::vector<VERB_ELEM> connectors);

    // Printing the project total.

    struct ProjectTotalLayout;
    struct ProjectTotalCells;
    ProjectTotalLayout projectTotalLayout() const;
    void printProjectTotalList();
    void printProjectTotalHeading(const ProjectTotalLayout& layout);
    void printProjectTotalEntry(const ProjectTotalLayout& layout, const INDEX_2001c& row, bool& starred);
    void printNarrowEntry(const ProjectTotalLayout& layout, const ProjectTotalCells& cells);
    void printWideEntry(const ProjectTotalLayout& layout, const ProjectTotalCells& cells);
    void printGradeTotals(const ProjectTotalLayout& layout);
    void printProjectConnectors();
    /// Writes the project total's report; true when the report file was written and closed.
    bool writeProjectTotalReport();
    /// Keeps the module-wide settings in force as this list's; puts them in force again, where another list opened
    /// since may have put those of its own folder in force.
    void keepSettingsInForce();
    void takeSettingsInForce();
    const ColumnRecord& column(ColumnTable table, int index) const;
    const ColumnRecord& barColumn(BarColumn which) const;
    const ColumnRecord& barSumColumn(BarSumColumn which) const;
    const ColumnRecord& connectionColumn(ConnectionColumn which) const;
    void setCurrentEntry(int type, int value1, int value2);
    /// Whether the primitives record into the report's picture: recording is on and no DXF export runs.
    bool recordingPicture() const;
    void recordCurrentEntry();
    void sendPicture();
    QString connectionLegend(int kind) const;
    void printTitleHeading(const QString& title, const QString& grade, bool mesh = false);
    void printCaptions(const std::vector<const ColumnRecord*>& columns, int twoLines, const QString& tail);
    /// The first cells of a row; a bar of one running metre shows the running-metre sign for its count.
    void printMarkAndCount(const SM_POS& position, const ColumnRecord& mark, const ColumnRecord& count,
                           bool bar = true);
    double printFormatted(double value, const QString& format);
    STAB_TYP* barTypeOf(const SM_POS& position);
    double printBarLength(const SM_POS& position);
    /// The row's total length, added to the bar-type sums; the stirrups are counted once per grade.
    double takeBarRow(const SM_POS& position, STAB_TYP& type, double length, double unitFactor, int gradeIndex);
    void printAverageSign(const SM_POS& position, bool& averaged);
    void printAverageNote(bool averaged);
    void printCopiesLine(int blanks, int textWidth, int numberWidth, double sum);
    void setGradeWeight(int gradeIndex, double weight);
    QString diameterCell(const STAB_TYP& type) const;
    void printDiameterColumnCaptions(const std::vector<const ColumnRecord*>& captions, const std::vector<int>& columns,
                                     int columnWidth);
    double printDiameterSums(const std::vector<int>& printed, int indent);
    void printBarSumCaptions();
    int barSumWidth() const;
    double printBarSumRow(const STAB_TYP& type, double length);
    void printSumBlockTotal(int lineWidth, double sum, const QString& totalText);
    void printSumBlockCopies(int lineWidth, double sum);
    double printDiameterSummary(const QString& grade);
    const ColumnRecord& meshColumn(MeshColumn which) const;
    int meshNameWidth() const;
    /// The gross weight cell of a mesh type's row of the gross steel table: its standard meshes' weight.
    QString grossWeightCell(const MATTEN_TYP& type) const;
    /// The heading of a graphic list: `title`, the grade label and the grade (left out with an empty title when
    /// `gradeShown` says so), the component and the plan copies.
    QString graphicListTitle(const QString& title, const QString& grade, bool mesh,
                             GradeInHeading gradeShown = GradeInHeading::always) const;
    /// The cutting list's entries as the sketch draws them.
    void drawSketchEntries();
    /// Starts grade `gradeIndex`, whose meshes follow entry `entry` of the `count` cutting entries.
    void startSketchGrade(int gradeIndex, int entry, int count);
    void endSketchGrade(int gradeIndex, bool more);
    /// The room above a row of meshes from entry `first` on for their labels: `least`, or as much as the highest
    /// of their type names turned up along their sides needs.
    int sketchRowLabelRoom(int first, int count, int least) const;
    /// The vertical factor, at most 1, that fits the list's tallest mesh into `room` page units at the sketch's scale.
    float fittingFactor(int room) const;
    /// The mesh types that positions of grade `gradeIndex` use.
    std::vector<bool> meshTypesOfGrade(int gradeIndex) const;
    /// Whether any of the `used` mesh types is a list mesh.
    bool usesListMeshes(const std::vector<bool>& used) const;
    void drawListMeshRow(const MATTEN_TYP& type, const DOZE& bars);
    /// Prints the row's length and width; the area of the printed values.
    double printMeshRowSizes(const SM_POS& position, double unitFactor);
    /// The area of the row's length and width as the list prints them, without printing them.
    double meshRowArea(const SM_POS& position, double unitFactor) const;
    /// How many characters the widest printed area of a row, and of a mesh type's sum, of `grade` take.
    struct MeshAreaWidths {
        int row = 0, sum = 0;
    };
    MeshAreaWidths meshAreaWidths(const QString& grade, double unitFactor) const;
    static void noteBendMode(const SM_POS& position, bool& bent, bool& twiceBent);
    /// The type cell of a mesh row: the type and the note, or the bend mark without a note.
    QString meshTypeText(const SM_POS& position) const;
    /// The grade's name as the titles show it: with "with additions", or the processed-meshes text, for "@V".
    QString gradeTitle(const QString& grade, bool mesh) const;
    /// Hands the running head and the list's head lines to the print library, which prints them on every page.
    void printRunningHead();
    /// The project, its first text and the plan number, filled to the line's width.
    QString runningHeadLine() const;
    /// A new page with the page head, and the free texts of the head when they are not printed yet.
    void startPage(bool& pageHead, bool& freeTexts);
    void printBarSchedule(bool& pageHead, bool& freeTexts);
    /// The summary tables of one bar steel grade that the options ask for after its schedule.
    void printSummaryTables(int gradeIndex);
    /// "Component: " and the segment name, or empty without a segment name.
    QString segmentHeading() const;
    void printMeshList(bool& pageHead, bool& freeTexts);
    /// The BVBS records of the grade's meshes that have no bending shape; the bending list writes the others.
    void writeFlatMeshRecords(const QString& grade);
    /// Names, in one message, the positions that no bending list shows and so has no BVBS record of: bars without
    /// a bending shape, and the bent positions of a bending list switched off.
    void nameUnsentPositions();
    /// Names each text of the list, grade and mesh type that the records send otherwise than it stands, once each.
    void nameTextsSentOtherwise();
    void printConnectingElements(const QString& grade);
    const VERB_ELEM* connector(int index) const;
    /// The connecting-element list's rows of `position`: each element printed with its pieces.
    std::vector<std::pair<const VERB_ELEM*, int>> connectionRows(const SM_POS& position) const;
    void printConnectionRow(const SM_POS& position, const VERB_ELEM& element, int count, int tableWidth);
    void printRemarksBlock(ColumnTable group, const std::vector<SM_POS>& positions, const QString& grade);
    void printRemarksCaption(ColumnTable group, int firstColumn);
    void printRemarkLines(const QString& markText, const ColumnRecord& mark, int first, int count);
    void printSpacerList(bool pageHead);
    void countSpacer(const ABSTANDHALTER& spacer);

    const LayoutSection& layoutSection(LayoutTable table) const;
    /// Lays out the columns of every list from the captions read and the widths that `languageFile` gives; from the
    /// default widths, writing nothing, where it is empty.
    void buildColumnRecords(const QString& languageFile);
    /// Reads the head and tail text files of the lists whose texts the group holds.
    void readListFiles(const TextGroup& group);
    void readHooks(const QString& hooks, BIEGEFORM& shape) const;
    void deriveShapeValues(BIEGEFORM& shape, VARL& variant);
    /// Where the radius that a file gives as value `given` of a round bend or an arc is kept; none for other values.
    std::optional<std::size_t> movedRadiusIndex(int shapeNumber, std::size_t given) const;
    /// Writes every key of the language file that is missing, in the file's order.
    void completeLanguageFile(const QString& fallbackName);
    /// Builds the column captions of the table layouts from the current string table; the language file holds none.
    void buildCaptionGroups();
    /// Makes the file of each registered language that still has none, or one lacking texts, from the module's own
    /// table: its library names another registered language, whose file it completed instead.
    void completeUnservedLanguageFiles(const QString& fallback);
    /// Makes the file of the module's own language current for a run whose current language `language` no slot
    /// holds, `chosenFile` being the file the module INI names; the first such run tells the user why. Without the
    /// module's own table the first language a slot holds serves. False where no such language has a file either.
    bool takeOwnLanguageInstead(const QString& language, const QString& chosenFile);
    /// Keeps `chosenFile`, the language file the module INI names, as the current one where it is a file; else the run
    /// has no language file, and the user is told that the list prints without texts.
    void keepChosenFileOrNone(const QString& chosenFile);
    /// Names the current language file in the module INI where it names another.
    void storeCurrentLanguageFile();
    /// Completes the file of `slot` from the module's own table `own`, with `message` to the user, where the slot holds
    /// a language and `own` was loaded.
    void completeInPlaceOfLibrary(int slot, const std::shared_ptr<const KoltStringTable>& own, const QString& message);
    /// Makes the file of `slot` current and completes it; `fallbackName` names the language it stands for, if any.
    void completeFileOfSlot(int slot, const QString& fallbackName);
    /// The slot of a language read from `library`: the slot that has its name (with the library's new time
    /// recorded), else the first empty one of those that `slot` may take; -1 when none is left.
    int registerLanguage(int slot, const QString& library, const QString& name, const QString& stamp);
    /// Takes the empty `slot` of the language table with `entry` (its file's suffix and the language's name), written
    /// at once, and holds it here. Where another copy of the program took it since the table was read, the slot holds
    /// that one's entry here; where the claim could not be written, what the file holds.
    IniClaim claimLanguageSlot(int slot, const QString& entry);
};

/// The stamp of a file's modification time in local time, "%Y %m %d %H %M"; a missing file counts as time zero.
QString fileStamp(const QString& path);

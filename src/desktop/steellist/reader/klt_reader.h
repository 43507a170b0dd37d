#pragma once
// The reader of steel-list files (".klt"): one pass over the lines of a file into the tables of a document.
//
// A line is a record: its first token, in any case, is the key, the rest its fields. "PROG KOLT" must come
// first; a position line ("P" bar, "M" mesh, "A" spacer) is followed by the detail lines that belong to it
// (remarks, connecting elements, list-mesh layouts, bending shapes, variants). A position line equal to an
// earlier one adds its count and weight to it, and the detail lines after it are passed over, since the first
// line gave them; only its connecting elements add their counts to equal ones, and the variants of a variant bar
// theirs to the variants at the same place. docs/steel-list-files.md describes every record.

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "document/kolt_doc.h"
#include "reader/line_reader.h"
#include "reader/merge_index.h"
#include "reader/record_lines.h"

class KltReader {
  public:
    explicit KltReader(CKoltDoc& document);

    /// Reads the lines of `lines`; the result of CKoltDoc::ReadKltFile.
    bool read(kolt::LineReader lines);

  private:
    enum class Kind { none, bar, mesh, spacer };
    using Handler = bool (KltReader::*)(QString& fields);
    struct Record {
        const char* key;
        Handler handler;
    };
    static const Record records[];

    bool readLine(const QString& line);
    /// Names the key of `line`, the current line, where it goes on past a NUL that cuts it.
    void nameKeyCutAtNul(const QString& line) const;
    bool finish();
    void refuseAsNoSteelList();

    // Header records.
    bool program(QString& fields);
    bool head(QString& fields);
    bool language(QString& fields);
    bool project(QString& fields);
    bool planNumber(QString& fields);
    bool owner(QString& fields);
    bool component(QString& fields);
    bool date(QString& fields);
    bool barGrade(QString& fields);
    bool meshGrade(QString& fields);
    bool difference(QString& fields);
    bool dimension(QString& fields);
    bool member(QString& fields);
    bool segment(QString& fields);
    bool norm(QString& fields);
    bool hookAngle(QString& fields);
    bool echo(QString& fields);
    bool version(QString& fields);
    bool end(QString& fields);
    bool ignored(QString& fields);

    // Positions and their details.
    bool bar(QString& fields);
    bool mesh(QString& fields);
    bool spacer(QString& fields);
    bool mountPart(QString& fields);
    bool remark(QString& fields);
    bool connector(QString& fields);
    bool headText(QString& fields);
    bool tailText(QString& fields);
    bool listMesh(QString& fields);
    bool shape(QString& fields);
    bool point(QString& fields);
    bool angles(QString& fields);
    bool varying(QString& fields);
    bool variantLine(QString& fields);
    bool namedVariant(QString& fields);

    void indexTables();
    /// Adds `part` to the sum of its lines whatever their appendices, keeping the first sum past what a part holds.
    void addToDrawingPart(const EINBAUTEIL& part);
    bool addUpPartsOfTheDrawing();
    void startPosition(Kind kind);
    bool readVariant(bool named, QString& fields);
    /// The shape of the variant bar that the bar line read last repeats; none where it repeats no variant bar.
    const BIEGEFORM* repeatedShape();
    /// Adds the pieces of a variant of a repeated bar line to the equal variant of the bar it repeats, so that the
    /// variants add up to the bar; throws where the variant differs from the one at its place.
    void addRepeatedVariant(bool named, QString& fields, SM_POS& position);
    /// Throws where a repeated line of a variant bar gave fewer variants than the bar has.
    void requireAllRepeatedVariants();
    SM_POS* currentPosition(Kind kind);
    bool& merged(Kind kind) { return merged_[static_cast<std::size_t>(kind)]; }
    BIEGEFORM* storedShape();
    int currentMultiplier() const;
    /// Subtracts the list that "DIFF" names, found as the list files name it, without rebuilding the report.
    void subtractDifferenceList();
    void fitMeshTypes();

    CKoltDoc& doc_;
    std::optional<kolt::LineReader> lines_;
    bool programSeen_ = false;
    bool stopped_ = false;
    int currentBar_ = kolt::none;
    int currentMesh_ = kolt::none;
    int currentSpacer_ = kolt::none;
    Kind lastPosition_ = Kind::none;
    Kind remarkTarget_ = Kind::none;
    /// Of each kind, whether its position line read last went into an equal earlier one.
    std::array<bool, 4> merged_{};
    int remarkCount_ = 0;
    int connectorCount_ = 0;
    int variantCount_ = 0;
    std::size_t repeatedVariants_ = 0;  ///< variants given so far by a repeated line of a variant bar
    int pointCount_ = 0;
    int barLineCount_ = 0;  ///< the count field of the bar line read last
    QString barMark_, meshMark_, spacerName_;
    int currentMember_ = kolt::none;
    kolt::MemberNames memberNames_;
    int currentMeshType_ = kolt::none;
    bool listMeshAllowed_ = false;
    std::optional<bool> shapeEcho_;
    bool normSet_ = false;  ///< a norm line named a norm the module knows
    bool shapeLineSeen_ = false;
    int headTexts_[3] = {0, 0, 0};  ///< project, owner and component lines read
    int currentShape_ = kolt::none;
    std::vector<float> pendingLegs_;
    std::size_t legsAtShape_ = 0;
    std::size_t legsTaken_ = 0;
    std::vector<CKoltDoc::VaryingValue> varying_;
    VARL variant_;
    kolt::MergeIndex bars_, meshes_, spacers_, mountParts_;
    /// The mount parts' lines of one part whatever their appendices, and their sums in the order of the lines.
    kolt::MergeIndex drawingParts_;
    std::vector<double> drawingQuantities_;
    /// The first of those sums past what a part holds: the value, and the number and text of its line.
    struct DrawingRefusal {
        std::string value;
        int lineNumber = 0;
        QString line;
    };
    std::optional<DrawingRefusal> drawingRefusal_;
    QString line_;  ///< the line being read
};

// The document's mesh cutting: cut on demand from the mesh positions, and read by the cutting sketch, the
// gross steel tables and the weights written back to the project.

#include <optional>

#include "document/kolt_doc.h"
#include "mesh/mesh_cutting.h"
#include "plugin/kolt_globals.h"
#include "print/print_calls.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"
#include "settings/string_table.h"

namespace {

/// What the cutting leaves out: a position of less than 1 mm ("%1" its mark), a type of too many pieces ("%1"
/// the type, "%2" the most pieces).
constexpr int meshTooSmallText = 263;
constexpr int tooManyPiecesText = 264;

/// The cutting's tables as lines of the report, at the module's test levels 2 and 4; each cutting list is
/// also drawn as a sketch.
class PrintedCutTrace final : public kolt::MeshCutTrace {
  public:
    PrintedCutTrace(CKoltDoc& document, int level) : document_(document), level_(level) {}

    // A bit test against the module's level: level 6 shows both 2 and 4, level 1 shows neither.
    bool shows(int level) const override { return (level_ & level) != 0; }
    // Kept because `cutList` is not told its grade but needs one to head the sketch.
    void grade(int gradeIndex) override { grade_ = gradeIndex; }

    void fields(const QString& title, const std::vector<E_MAT>& fields) override {
        line(title);
        for (const E_MAT& field : fields)
            line(numbers("%4i", {field.index}) + numbers("%8i", {field.x, field.y, field.laenge, field.breite}) +
                 numbers("%4i", {field.position, field.erstesTeil, field.naechstes, field.status, field.herkunft,
                                 field.belegt}) +
                 QLatin1Char(' ') + field.schluessel.text());
    }

    void heads(const std::vector<int>& heads) override {
        for (const int head : heads)
            line(numbers("%4i", {head}) + kolt::printedText(head, "%6.1f"));
    }

    void cutList(const QString& title, const std::vector<B_MAT>& entries) override {
        line(title);
        for (const B_MAT& entry : entries)
            line(numbers("%4i", {entry.art}) + numbers("%8i", {entry.index, entry.x, entry.y}) +
                 numbers("%6i", {entry.breite, entry.laenge, entry.anzahl}) + QLatin1Char(' ') + entry.text);
        // Runs while the cutting is still under way: the document's own list is set aside, these
        // entries are drawn between a grade start and a grade end, and the list is put back.
        document_.DrawCutListSketch(grade_, entries);
    }

  private:
    // One format serves every value, so "%4i" with 7 and 12 gives "   7  12"; a value wider than
    // its column pushes the rest to the right.
    static QString numbers(const char* format, std::initializer_list<int> values) {
        QString text;
        for (const int value : values)
            text += kolt::printedText(value, format);
        return text;
    }
    static void line(const QString& text) {
        kolt::prtText(0, text);
        kolt::endLine();
    }

    CKoltDoc& document_;
    int level_;
    int grade_ = 0;
};

/// The switches that the traced cutting's sketches leave off, and the title they show, for one cutting.
class TracedCuttingOptions {
  public:
    // The copies are made in the initializer list, before the body changes anything.
    explicit TracedCuttingOptions(CKoltDoc& document)
        : document_(document),
          module_(koltModuleOptions()),
          options_(document.m_Options),
          title_(document.m_aMeshCutTexts.empty() ? QString() : document.m_aMeshCutTexts.front()) {
        KoltModuleOptions& module = koltModuleOptions();
        module.g_SummeBiegeListe = module.g_SummeBiegeListe2 = 0;
        // With no bits set, the end of a grade draws no gross steel table under the traced sketch.
        document.m_Options.m_MattenBruttoGewicht = 0;
        document.m_Options.m_NeueSeiteGrafik = 0;
        if (!document.m_aMeshCutTexts.empty())
            document.m_aMeshCutTexts.front() = QStringLiteral("Abschnitt");
    }
    // Puts back just the changed values, not the whole option blocks, so that other options set
    // during the cutting keep their new values.
    ~TracedCuttingOptions() {
        KoltModuleOptions& module = koltModuleOptions();
        module.g_SummeBiegeListe = module_.g_SummeBiegeListe;
        module.g_SummeBiegeListe2 = module_.g_SummeBiegeListe2;
        document_.m_Options.m_MattenBruttoGewicht = options_.m_MattenBruttoGewicht;
        document_.m_Options.m_NeueSeiteGrafik = options_.m_NeueSeiteGrafik;
        if (!document_.m_aMeshCutTexts.empty())
            document_.m_aMeshCutTexts.front() = title_;
    }
    TracedCuttingOptions(const TracedCuttingOptions&) = delete;
    TracedCuttingOptions& operator=(const TracedCuttingOptions&) = delete;

  private:
    CKoltDoc& document_;
    const KoltModuleOptions module_;
    const KoltOptionBlock options_;
    const QString title_;
};

}  // namespace

void CKoltDoc::createMattenSkizze() {
    // Cleared before cutting: a traced sketch calls `TakeMeshCountsOfGrade`, which calls
    // `MeshCutList`; with the flag still set, that would start another cutting inside this one,
    // without end.
    m_Options.m_RecomputeSketch = 0;
    if (m_SortedMeshTypes.empty())
        SortMeshTypes();
    std::vector<int> order;
    for (const MATTEN_TYP_SORT& sorted : m_SortedMeshTypes)
        order.push_back(sorted.m_Index);
    PrintedCutTrace trace(*this, koltTestMode());
    const bool traced = trace.shows(2) || trace.shows(4);
    // Stays empty in an untraced run; if the cutting throws, its destructor still restores the
    // options.
    std::optional<TracedCuttingOptions> switchedOff;
    if (traced)
        switchedOff.emplace(*this);
    kolt::MeshCutting cutting =
        kolt::cutMeshes(m_SteelGrades, m_MeshTypes, order, m_MeshPositions, traced ? &trace : nullptr);
    switchedOff.reset();
    m_MattenB = std::move(cutting.list);
    // Must follow the cutting, since each traced sketch leaves the counts of its own grade in the
    // types.
    for (std::size_t t = 0; t < m_MeshTypes.size(); ++t)
        m_MeshTypes[t].m_AnzahlMatten = cutting.standardMeshes[t];
    for (const QString& mark : cutting.tooSmall)
        qvx_t_userDialogs().message(koltMessage(meshTooSmallText, mark), QVX_T_UserDialogs::Ok);
    for (const QString& type : cutting.tooMany)
        qvx_t_userDialogs().message(koltMessage(tooManyPiecesText, type, QString::number(kolt::mostPiecesToCut)),
                                    QVX_T_UserDialogs::Ok);
}

// The reference is to the member itself, so its contents change with the next cutting.
const std::vector<B_MAT>& CKoltDoc::MeshCutList() {
    if (m_Options.m_RecomputeSketch)
        createMattenSkizze();
    return m_MattenB;
}

// Replaces the counts stored by `createMattenSkizze` with those of one grade. If grade 0 has 4
// meshes of a type and grade 1 has 2, asking for grade 1 leaves 2; an index not in the list leaves
// all at zero.
void CKoltDoc::TakeMeshCountsOfGrade(int gradeIndex) {
    // Fetched before the counts are cleared, because a cutting that is due writes counts too, and
    // the loop would add to them.
    const std::vector<B_MAT>& list = MeshCutList();
    for (MATTEN_TYP& type : m_MeshTypes)
        type.m_AnzahlMatten = 0;
    bool inGrade = false;
    for (const B_MAT& entry : list) {
        // `index` is a steel grade here but a mesh type in the branch below.
        if (entry.art == CutEntry::gradeStart)
            inGrade = entry.index == gradeIndex;
        else if (inGrade && entry.art == CutEntry::standardMesh)
            m_MeshTypes.at(std::size_t(entry.index)).m_AnzahlMatten += entry.anzahl;
    }
}

double CKoltDoc::ComputeMeshGrossWeight(int gradeIndex) {
    TakeMeshCountsOfGrade(gradeIndex);
    if (m_SortedMeshTypes.empty())
        SortMeshTypes();
    double sum = 0;
    for (const MATTEN_TYP_SORT& sorted : m_SortedMeshTypes) {
        const MATTEN_TYP& type = m_MeshTypes.at(std::size_t(sorted.m_Index));
        // Reads the number back from the table cell's text, so any rounding in that text enters
        // the sum.
        if (type.m_AnzahlMatten != 0)
            sum += kolt::leadingDouble(grossWeightCell(type));
    }
    // A sum of zero is not stored: the grade keeps its earlier weight, though the caller gets 0.
    if (sum > 0 && gradeIndex >= 0 && gradeIndex < int(m_SteelGrades.size()))
        m_SteelGrades[std::size_t(gradeIndex)].grossWeight = sum;
    return sum;
}

// The document's mesh cutting: cut on demand from the mesh positions, and read by the cutting sketch, the
// gross steel tables and the weights written back to the project.

#include "document/kolt_doc.h"
#include "mesh/mesh_cutting.h"
#include "qvx/t/user_dialogs.h"
#include "reader/numbers.h"

void CKoltDoc::createMattenSkizze() {
    m_Options.m_RecomputeSketch = 0;
    if (m_SortedMeshTypes.empty())
        SortMeshTypes();
    std::vector<int> order;
    for (const MATTEN_TYP_SORT& sorted : m_SortedMeshTypes) order.push_back(sorted.m_Index);
    kolt::MeshCutting cutting = kolt::cutMeshes(m_SteelGrades, m_MeshTypes, order, m_MeshPositions);
    m_MattenB = std::move(cutting.list);
    for (std::size_t t = 0; t < m_MeshTypes.size(); ++t) m_MeshTypes[t].m_AnzahlMatten = cutting.standardMeshes[t];
    for (const QString& mark : cutting.tooSmall)
        qvx_t_userDialogs().message(
            QStringLiteral("Mesh position %1 is smaller than 1 mm and is left out of the cutting.").arg(mark),
            QVX_T_UserDialogs::Ok);
}

const std::vector<B_MAT>& CKoltDoc::MeshCutList() {
    if (m_Options.m_RecomputeSketch)
        createMattenSkizze();
    return m_MattenB;
}

void CKoltDoc::TakeMeshCountsOfGrade(int gradeIndex) {
    const std::vector<B_MAT>& list = MeshCutList();
    for (MATTEN_TYP& type : m_MeshTypes) type.m_AnzahlMatten = 0;
    bool inGrade = false;
    for (const B_MAT& entry : list) {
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
        if (type.m_AnzahlMatten != 0)
            sum += kolt::leadingDouble(grossWeightCell(type));
    }
    if (sum > 0 && gradeIndex >= 0 && gradeIndex < int(m_SteelGrades.size()))
        m_SteelGrades[std::size_t(gradeIndex)].grossWeight = sum;
    return sum;
}

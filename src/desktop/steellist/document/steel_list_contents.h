#pragma once

// What a steel list holds once it is read: its head texts, its positions and their types, shapes and variants.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "catalogue/types.h"
#include "reader/records.h"

/// The contents of the open steel list, as the reader fills them and the lists print them.
struct SteelListContents {
    QStringList m_HeadLines;  ///< "KOPF" lines, at most ten
    bool m_HeadLinesCut = false;  ///< more came than ten, and the user was told
    std::array<QString, 2> m_ProjectTexts;
    std::array<QString, 2> m_OwnerTexts;
    std::array<QString, 2> m_ComponentTexts;
    QString m_PlanNumber;
    QString m_Date;
    QString m_SegmentName;
    QString m_DefaultBarGrade = QStringLiteral("BST 500 SA");
    QString m_DefaultMeshGrade = QStringLiteral("BST 500 MA");
    QString m_DifferenceFile;         ///< the steel list to subtract
    QStringList m_DimensionTexts;     ///< printed in bold
    float m_HookAngle = 0.78539819f;  ///< radians
    int m_Norm = 0;                   ///< 0 DIN, 1 ISO, 2 BS
    QString m_SteelListBaseName;      ///< the steel list's file name without folder and extension
    QString m_DrawingName;
    bool m_DoubledMeshLength = false;  ///< stock meshes are twice as long as the catalogue says
    bool m_ListAsksForBvbs = false;    ///< the list asks for BVBS records itself ("ECHO BVBS JA")
    bool m_ShapesPresent = false;      ///< the list has bending shapes
    bool m_VersionSeen = false;

    double m_SpacerWeight = 0;  ///< total weight of the spacers, kg
    int m_BarTextWidth = 0;

    std::vector<SM_POS> m_BarPositions;
    std::vector<SM_POS> m_MeshPositions;
    std::vector<STAB_TYP> m_BarTypes;           ///< the types of the list
    std::vector<STAB_TYP> m_UnlistedBarTypes;   ///< the types the last print left out of the list's table
    std::vector<STAB_TYP> m_CatalogueBarTypes;  ///< the types of the catalogue
    std::vector<MATTEN_TYP> m_MeshTypes;
    std::vector<MATTEN_TYP> m_CatalogueMeshTypes;
    std::vector<ABST_TYP> m_SpacerTypes;
    std::vector<ABSTANDHALTER> m_Spacers;
    std::vector<EINBAUTEIL> m_MountParts;
    std::vector<VERB_ELEM> m_Connectors;
    std::vector<BEMERKUNG> m_Remarks;
    std::vector<TXA_TXE> m_Texts;
    std::vector<MEMBER> m_Members;
    std::vector<DOZE> m_ListMeshTable;
    std::vector<BIEGEFORM> m_Shapes;
    std::vector<VARL> m_Variants;
    std::vector<XABSCHN> m_Sections;
    std::vector<MATERIAL_TYP> m_SteelGrades;
};

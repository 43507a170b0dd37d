#pragma once
// The columns of the printed bar and mesh tables, as their column groups hold them.

/// Bar group 1: the position rows.
enum class BarColumn { mark, count, diameter, length, connections, total, diameterCaption, weight };
/// Bar group 2: the diameter summaries.
enum class BarSumColumn { diameter, total, perMetre, perInch, weight };
/// Mesh group 1.
enum class MeshColumn {
    mark,
    count,
    type,
    length,
    width,
    area,
    weight,
    areaSum,
    perArea,
    perSquareInch,
    sumWeight,
};

/// The connecting-element columns, in the order their records are built: the text column comes last, since it
/// is widened to the longest element text once the others are built. The list prints it after the type.
enum class ConnectionColumn { mark, number, type, material, orderNumber, text };

/// Texts of the "StahlListe/SteelList" section that the bar tables print.
namespace SteelListText {
constexpr int title = 0, totalSteel = 9, runningMetre = 14, averageNote = 15, sum = 17, totalWeight = 18,
              number = 19, totalLengths = 20, perMetre = 21, perInch = 22, perDiameter = 23;
}
/// Texts of the "Language" section.
namespace LanguageText {
constexpr int component = 8, gradeLabel = 9;
}
/// Texts of the "SummeBiegeListe/SummaryBendingList" section.
namespace SumBendText {
constexpr int summary = 0, totalAmount = 1, straight = 2, machined = 3, length = 4, weight = 5, metreWeightHead = 6,
              diameterHead = 7, meterTail = 8, kilogram = 9, metre = 10, millimetre = 11, total = 12, number = 13,
              positions = 14, spacer = 15, spacerType = 16, spacerCount = 17, stirrupHeight = 19, stirrup = 20,
              comment = 21;
}
/// Texts of the "MattenListe/MeshList" section.
namespace MeshListText {
constexpr int title = 0, totalSteel = 11, mesh = 13, sum = 14, totalNet = 15, totalArea = 16, perArea = 17,
              perSquareInch = 18, perType = 19;
}

#pragma once
// The module INI's settings in force: the last document opened or put back in force sets them.

#include <QString>
#include <algorithm>
#include <array>
#include <utility>
#include <variant>
#include <vector>

struct KoltFont {
    int height = 8;
    QString faceName = QStringLiteral("Courier New");
    bool fixedPitch = false;
};

/// One part of a position mark: its type character, length and position.
struct PositionMarkPart {
    QString type;
    int length = 0;
    int position = 0;
};

struct PositionMarkLayout {
    PositionMarkPart running;
    PositionMarkPart prefix;
    PositionMarkPart suffix;
};

/// What a DXF parameter holds: pen numbers, sizes, margins and counts are whole numbers, the font heights and
/// the width factor real numbers, layer and font names texts.
enum class DxfValueKind { integer, real, text };
using DxfValue = std::variant<int, double, QString>;

struct DxfParameter {
    QString key;
    DxfValue value;
};

struct KoltModuleSettings {
    int summaryPlanDisplay = 1;
    int g_TableLineWidth = 1;
    int g_PictureLineWidth = 1;
    KoltFont documentFont;
    KoltFont summaryFont;
    /// The DXF parameters in reading order, each converted to its kind.
    std::vector<DxfParameter> dxf;
    /// Of the steel list, the mesh list, the spacer list and the mount-part list.
    std::array<PositionMarkLayout, 4> positionMarks;
};

KoltModuleSettings& koltModuleSettings();

/// The settings of the project's diameter summary, from the language file.
struct KoltDiameterSummary {
    int show = 0;
    QString header, planCaption, totalCaption, sumsCaption, diameterSign;
    int planWidth = 0;
    int diameterWidth = 0;
    int decimals = 0;  ///< as the settings give it; weightDecimals() as it is used

    /// The decimals of the weights of the diameter summary and of the project total: `decimals` held to 0 to
    /// 3, so that no number format is made of a negative count.
    int weightDecimals() const { return std::clamp(decimals, 0, 3); }
};

KoltDiameterSummary& koltDiameterSummary();

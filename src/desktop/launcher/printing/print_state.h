#pragma once
// The state of the text-list print engine.

#include <qvx/t/page_layout.h>
#include <qvx/t/print.h>

#include <QImage>
#include <QRectF>

struct QVX_T_Print::State {
    QVX_T_Liste* list = nullptr;
    QVX_T_Zeile* current = nullptr;
    QVX_T_Zeile* from = nullptr;
    QVX_T_Zeile* to = nullptr;
    QVX_T_Parser* parser = nullptr;
    std::vector<QVX_T_Zeile*> page_starts;
    bool paginated = false;
    QString name_line;
    QString module_line;
    QString date_string;
    QStringList head_lines;
    QStringList foot_lines;
    QFont font;
    QVX_QT_Painter* painter = nullptr;
    QVX_QT_Printer* printer = nullptr;
    std::unique_ptr<QVX_T_PageLayout> layout;
    int flags = 0;
    double descent = 0;
    int fixed_lines = 0;
    int fixed_columns = 0;
    double spacing = 1.12;
    double dots_x = 0;
    double dots_y = 0;
    double line_height = 0;
    double column_width = 0;
    double scale_x = 1;
    double scale_y = 1;
    double inner_x = 0;
    double inner_y = 0;
    double character_width = 0;
    double device_line_height = 0;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    QRectF useable_area;
    QImage logo;
    /// Whether the logo is the one of the current layout; cleared when another layout is applied.
    bool logo_current = true;
};

namespace qvx_t_print {

constexpr int LogoFlag = 0x1;
constexpr int AddressLineFlag = 0x2;
constexpr int HeaderLineFlag = 0x20;
constexpr int InnerMarginFlag = 0x1000;
constexpr int FullFrameFlag = 0x2000;
constexpr int FrameKind3Flag = 0x4000;
constexpr int NoFootFlag = 0x10000;
constexpr int FrameKind4Flag = 0x20000;
constexpr int FrameFlags = FullFrameFlag | FrameKind3Flag | NoFootFlag | FrameKind4Flag;
/// The flag value that stands for margins of 10 mm all round.
constexpr int TenMillimetreMargins = 2048;
constexpr int ListFlags = 0x30;
constexpr int ParserFlags = 0x333;

/// No page holds more lines or columns than this; a larger count comes of a damaged area or font metrics.
constexpr int most_per_page = 9999;

/// Whole number nearest to the quotient, halves away from zero, and at most most_per_page; `fallback` when either
/// is not above 0 or is no finite number.
int nearest_count(double length, double step, int fallback);

/// Lines or columns of a `length` of the useable area of a `sheet` as nearest_count counts them; 0 on a sheet there
/// is where the margins leave no length (or one that is no number), or the `step` is no finite positive number.
int useable_count(double length, double sheet, double step, int fallback);

/// Lines or columns of `step` that end on a `sheet` when the first begins at `start`: a count beyond it would print
/// them past the paper's edge. most_per_page where the step is no finite positive number (useable_count answers then).
int steps_ending_on_sheet(double start, double sheet, double step);

}  // namespace qvx_t_print

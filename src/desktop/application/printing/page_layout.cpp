#include <qvx/qt/page_layout.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <iterator>
#include <tuple>

namespace {

constexpr double line_height = 4.0;
constexpr double picture_distance = 2.0;
// Taken off the text height when no foot line and no file name are printed. The text-print engine paginates
// by it, so it stays although the space would be free.
constexpr float hidden_foot_line = 4.0F;
// Taken off the text space unless the inner margins are kept out.
constexpr float inner_width = 4.0F;
constexpr float inner_height = 5.0F;
// The ZTV frames: the head and foot of the frame, and the head lines that fit into its head.
constexpr float ztv_head_and_foot = 40.0F;
constexpr std::uint64_t ztv_head_lines = 6;
constexpr double a4_width = 210.0;
constexpr double a4_height = 297.0;
constexpr double a3_height = 421.0;
constexpr double a4_width_threshold = a4_width + 1.0;
constexpr double ztv_wide_limit = 298.0;
constexpr float ztv_frame_z = 0.0001F;
constexpr double ztv_mark_width = 25.0;
constexpr double ztv_minimum_left = 2.0;
// Between the last picture line and the bottom of the standard frame.
constexpr double standard_picture_gap = 0.5;
constexpr int ztv_area_count = 3;

struct InnerMargins {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// A text with an optional "c," prefix: the switch it sets and the text that remains.
std::pair<bool, QString> split_switch_prefix(const QString& text) {
    if (text.size() >= 2 && text.at(1) == QLatin1Char(',')) {
        return {text.at(0) != QLatin1Char('0'), text.mid(2)};
    }
    return {true, text};
}

void clear_points(QVX_Point3d* points, int count) {
    if (points != nullptr) {
        std::fill(points, points + count, QVX_Point3d{});
    }
}

void clear_outputs(QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* head_line, QVX_Point3d* mark, QRectF* areas,
                   int count) {
    clear_points(sheet, 4);
    clear_points(frame, 5);
    clear_points(head_line, 2);
    clear_points(mark, 2);
    if (areas != nullptr) {
        std::fill(areas, areas + std::max(count, 0), QRectF());
    }
}

void set_point(QVX_Point3d* points, int index, double x, double y, float z = 0) {
    if (points != nullptr) {
        points[index] = {static_cast<float>(x), static_cast<float>(y), z};
    }
}

void set_sheet(QVX_Point3d* sheet, double width, double height) {
    set_point(sheet, 0, 0, 0);
    set_point(sheet, 1, width, 0);
    set_point(sheet, 2, width, height);
    set_point(sheet, 3, 0, height);
}

void set_frame(QVX_Point3d* frame, double left, double top, double right, double bottom, float z) {
    set_point(frame, 0, left, top, z);
    set_point(frame, 1, right, top, z);
    set_point(frame, 2, right, bottom, z);
    set_point(frame, 3, left, bottom, z);
    set_point(frame, 4, left, top, z);
}

void set_area(QRectF* areas, int count, int index, double x, double y, double width, double height) {
    if (areas != nullptr && index < count) {
        areas[index] = QRectF(x, y, width, height);
    }
}

double usable_size(const QRectF& area) {
    return std::max(area.width(), 0.0) * std::max(area.height(), 0.0);
}

}  // namespace

struct QVX_QT_PageLayout::Private {
    struct Values {
        QString foot_line;
        bool show_foot_line = false;
        bool show_file_name = false;
        QString logo_file;
        bool show_logo = false;
        double logo_width = 0;
        double logo_height = 0;
        QString asb_number;
        QString archive_number;
        int frame_flag = StandardFrame;
        int style_flag = 0;
        int input_language = 1;
        int output_language = 1;
        int left_margin = 20;
        int right_margin = 10;
        int top_margin = 10;
        int bottom_margin = 10;
        int page_flag = PrintPageNumbers | NumberFromFirstPage;
        int page_offset = 1;
        QString page_text = QCoreApplication::translate("QObject", "Page");
        QString page_format = page_text + QStringLiteral("  #");
        int date_flag = PrintDateLine | CalculationDate;
        QString date_text;
        int use_area = 0;
        int picture_lines = 0;
        double paper_width = a4_width;
        double paper_height = a4_height;
        double left_inner_margin = 2.0;
        double right_inner_margin = 2.0;
        double top_inner_margin = 4.0;
        double bottom_inner_margin = 1.0;
        int use_inner_margins = 0;
        QMap<Kopf, QString> head_lines;
        std::uint64_t head_line_count = 0;
        int modified = 0;
    };

    Values values;
    std::unique_ptr<Values> snapshot;

    // The height that the picture lines take off an area, unless the picture space ignores them.
    double picture_lines_height() const {
        const bool ignored = (values.use_inner_margins & PictureSpaceIgnoresInnerMargins) != 0;
        return !ignored && values.picture_lines > 0 ? line_height * values.picture_lines : 0.0;
    }
    // The head lines that do not fit into the head of a ZTV frame.
    double extra_head_lines() const {
        const std::uint64_t count = values.head_line_count;
        return count > ztv_head_lines ? static_cast<double>(count - ztv_head_lines) : 0.0;
    }
    void ztv_picture(bool ing, QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* head_line, QVX_Point3d* mark,
                     QRectF* areas, int count) const;
};

QVX_QT_PageLayout::QVX_QT_PageLayout() : d_(std::make_unique<Private>()) {}

QVX_QT_PageLayout::QVX_QT_PageLayout(const QVX_QT_PageLayout& other) : QObject(), d_(std::make_unique<Private>()) {
    d_->values = other.d_->values;
}

QVX_QT_PageLayout& QVX_QT_PageLayout::operator=(const QVX_QT_PageLayout& other) {
    d_->values = other.d_->values;
    return *this;
}

QVX_QT_PageLayout::~QVX_QT_PageLayout() = default;

double QVX_QT_PageLayout::getLineHeight() {
    return line_height;
}

double QVX_QT_PageLayout::getPictureDistance() {
    return picture_distance;
}

void QVX_QT_PageLayout::changed(int modified_bit) {
    d_->values.modified |= modified_bit;
    emit signalDataChanged();
}

void QVX_QT_PageLayout::setFussZeile(const QString& text) {
    auto& values = d_->values;
    std::tie(values.show_foot_line, values.foot_line) = split_switch_prefix(text);
    if (values.foot_line.isEmpty()) {
        values.show_foot_line = false;
    }
    changed(FootLineModified);
}

void QVX_QT_PageLayout::setLogoFile(const QString& file) {
    auto& values = d_->values;
    std::tie(values.show_logo, values.logo_file) = split_switch_prefix(file);
    if (values.logo_file.isEmpty() || !QFileInfo(values.logo_file).isFile()) {
        values.show_logo = false;
    }
    changed(LogoModified);
}

void QVX_QT_PageLayout::setMargins(int left, int right, int top, int bottom) {
    auto& values = d_->values;
    values.left_margin = left;
    values.right_margin = right;
    values.top_margin = top;
    values.bottom_margin = bottom;
    changed(MarginsModified);
}

void QVX_QT_PageLayout::setFrameFlag(int flag) {
    d_->values.frame_flag = flag;
    changed(FrameModified);
}

void QVX_QT_PageLayout::setStyleFlag(int flag) {
    d_->values.style_flag = flag;
    changed(StyleModified);
}

void QVX_QT_PageLayout::setInputLanguage(int language) {
    d_->values.input_language = language;
    changed(LanguagesModified);
}

void QVX_QT_PageLayout::setOutputLanguage(int language) {
    d_->values.output_language = language;
    changed(LanguagesModified);
}

void QVX_QT_PageLayout::setPageFlag(int flag) {
    d_->values.page_flag = flag;
    changed(PageNumberingModified);
}

void QVX_QT_PageLayout::setPageOffset(int offset) {
    d_->values.page_offset = offset;
    changed(PageNumberingModified);
}

void QVX_QT_PageLayout::setPageText(const QString& text) {
    d_->values.page_text = text;
    changed(PageNumberingModified);
}

void QVX_QT_PageLayout::setPageFormat(const QString& format) {
    d_->values.page_format = format;
    changed(PageNumberingModified);
}

void QVX_QT_PageLayout::setDateFlag(int flag) {
    d_->values.date_flag = flag;
    changed(DateLineModified);
}

void QVX_QT_PageLayout::setDateText(const QString& text) {
    d_->values.date_text = text;
    changed(DateLineModified);
}

void QVX_QT_PageLayout::setAsbNr(const QString& number) {
    d_->values.asb_number = number;
    changed(AsbNumberModified);
}

void QVX_QT_PageLayout::setArchivNr(const QString& number) {
    d_->values.archive_number = number;
    changed(ArchiveNumberModified);
}

void QVX_QT_PageLayout::setShowFileName(bool show) {
    if (d_->values.show_file_name != show) {
        d_->values.show_file_name = show;
        changed(FootLineModified);
    }
}

void QVX_QT_PageLayout::setPaperSize(double width, double height) {
    d_->values.paper_width = width;
    d_->values.paper_height = height;
}

void QVX_QT_PageLayout::setLogoSize(double width, double height) {
    d_->values.logo_width = width;
    d_->values.logo_height = height;
}

void QVX_QT_PageLayout::setInnerMargins(double left, double right, double top, double bottom) {
    auto& values = d_->values;
    values.left_inner_margin = left;
    values.right_inner_margin = right;
    values.top_inner_margin = top;
    values.bottom_inner_margin = bottom;
}

void QVX_QT_PageLayout::setUseArea(int area) {
    d_->values.use_area = area;
}

void QVX_QT_PageLayout::setUseInnerMargins(int switches) {
    d_->values.use_inner_margins = switches;
}

void QVX_QT_PageLayout::setPictZeile(int lines) {
    d_->values.picture_lines = lines;
}

void QVX_QT_PageLayout::setKopfZeile(Kopf index, const QString& text) {
    auto& values = d_->values;
    values.head_lines.insert(index, text);
    if (index >= 0 && values.head_line_count < static_cast<std::uint64_t>(index) + 1) {
        values.head_line_count = static_cast<std::uint64_t>(index) + 1;
    }
}

void QVX_QT_PageLayout::setAdditionalHeaders(std::uint64_t count) {
    auto& values = d_->values;
    values.head_line_count = count;
    auto& lines = values.head_lines;
    while (count < static_cast<std::uint64_t>(lines.size())) {
        lines.erase(std::prev(lines.end()));
    }
}

QString QVX_QT_PageLayout::getFussZeile() const {
    return d_->values.foot_line;
}

bool QVX_QT_PageLayout::showFussZeile() const {
    return d_->values.show_foot_line;
}

bool QVX_QT_PageLayout::showFileName() const {
    return d_->values.show_file_name;
}

QString QVX_QT_PageLayout::getLogoFile() const {
    return d_->values.logo_file;
}

bool QVX_QT_PageLayout::showLogo() const {
    return d_->values.show_logo;
}

double QVX_QT_PageLayout::getLogoWidth() const {
    return d_->values.logo_width;
}

double QVX_QT_PageLayout::getLogoHeight() const {
    return d_->values.logo_height;
}

QString QVX_QT_PageLayout::getAsbNr() const {
    return d_->values.asb_number;
}

QString QVX_QT_PageLayout::getArchivNr() const {
    return d_->values.archive_number;
}

int QVX_QT_PageLayout::getFrameFlag() const {
    return d_->values.frame_flag;
}

int QVX_QT_PageLayout::getStyleFlag() const {
    return d_->values.style_flag;
}

int QVX_QT_PageLayout::getInputLanguage() const {
    return d_->values.input_language;
}

int QVX_QT_PageLayout::getOutputLanguage() const {
    return d_->values.output_language;
}

int QVX_QT_PageLayout::getLeftMargin() const {
    return d_->values.left_margin;
}

int QVX_QT_PageLayout::getRightMargin() const {
    return d_->values.right_margin;
}

int QVX_QT_PageLayout::getTopMargin() const {
    return d_->values.top_margin;
}

int QVX_QT_PageLayout::getBottomMargin() const {
    return d_->values.bottom_margin;
}

int QVX_QT_PageLayout::getPageFlag() const {
    return d_->values.page_flag;
}

int QVX_QT_PageLayout::getPageOffset() const {
    return (d_->values.page_flag & PageNumbersFromInput) != 0 ? 1 : d_->values.page_offset;
}

QString QVX_QT_PageLayout::getPageText() const {
    return d_->values.page_text;
}

QString QVX_QT_PageLayout::getPageFormat() const {
    return d_->values.page_format;
}

int QVX_QT_PageLayout::getDateFlag() const {
    return d_->values.date_flag;
}

QString QVX_QT_PageLayout::getDateText() const {
    return d_->values.date_text;
}

int QVX_QT_PageLayout::getUseArea() const {
    return d_->values.use_area;
}

int QVX_QT_PageLayout::getPictZeile() const {
    return d_->values.picture_lines;
}

double QVX_QT_PageLayout::getPaperWidth() const {
    return d_->values.paper_width;
}

double QVX_QT_PageLayout::getPaperHeight() const {
    return d_->values.paper_height;
}

double QVX_QT_PageLayout::getLeftInnerMargin() const {
    return d_->values.left_inner_margin;
}

double QVX_QT_PageLayout::getRightInnerMargin() const {
    return d_->values.right_inner_margin;
}

double QVX_QT_PageLayout::getTopInnerMargin() const {
    return d_->values.top_inner_margin;
}

double QVX_QT_PageLayout::getBottomInnerMargin() const {
    return d_->values.bottom_inner_margin;
}

int QVX_QT_PageLayout::getUseInnerMargins() const {
    return d_->values.use_inner_margins;
}

QMap<QVX_QT_PageLayout::Kopf, QString> QVX_QT_PageLayout::getKopfListe() const {
    return d_->values.head_lines;
}

QString QVX_QT_PageLayout::getKopfZeile(Kopf index) {
    return d_->values.head_lines[index];
}

std::uint64_t QVX_QT_PageLayout::getAdditionalHeaders() const {
    return d_->values.head_line_count;
}

bool QVX_QT_PageLayout::isModified() const {
    return d_->values.modified != 0;
}

void QVX_QT_PageLayout::clearModified() {
    d_->values.modified = 0;
}

void QVX_QT_PageLayout::store() {
    if (d_->snapshot) {
        *d_->snapshot = d_->values;
    } else {
        d_->snapshot = std::make_unique<Private::Values>(d_->values);
    }
}

void QVX_QT_PageLayout::restore() {
    if (d_->snapshot) {
        d_->values = *d_->snapshot;
    }
}

void QVX_QT_PageLayout::calcStandard(float& width, float& height) const {
    const auto& values = d_->values;
    width = static_cast<float>(values.paper_width) - static_cast<float>(values.left_margin + values.right_margin);
    height = static_cast<float>(values.paper_height) - static_cast<float>(values.top_margin + values.bottom_margin);
    if (!values.show_foot_line && !values.show_file_name) {
        height -= hidden_foot_line;
    }
    const float head = values.frame_flag == NoFrame || values.frame_flag == StandardFrame ? 8.0F : 10.0F;
    height -= head + static_cast<float>(line_height) * static_cast<float>(values.head_line_count);
}

void QVX_QT_PageLayout::calcZtvk(float& width, float& height) const {
    const auto& values = d_->values;
    const auto paper_width = static_cast<float>(values.paper_width);
    const auto paper_height = static_cast<float>(values.paper_height);
    const auto left = static_cast<float>(values.left_margin);
    const auto extra = static_cast<float>(d_->extra_head_lines());
    height = std::min(paper_height, static_cast<float>(a4_height)) -
             static_cast<float>(values.top_margin + values.bottom_margin) - ztv_head_and_foot -
             static_cast<float>(line_height) * extra;
    width = std::min(paper_width, static_cast<float>(a4_width)) - (left + static_cast<float>(values.right_margin));
    if (paper_width < static_cast<float>(ztv_wide_limit)) {
        width += std::max(paper_width - static_cast<float>(a4_width), left) - left;
    }
}

void QVX_QT_PageLayout::getAvailableSpaceOnLayout(float& width, float& height) const {
    width = 0;
    height = 0;
    switch (d_->values.frame_flag) {
        case NoFrame:
        case StandardFrame:
        case OtherStandardFrame:
            calcStandard(width, height);
            break;
        case ZtvkFrame:
        case ZtvIngFrame:
            calcZtvk(width, height);
            break;
        default:
            return;
    }
    if ((d_->values.use_inner_margins & TextSpaceKeepsInnerMargins) == 0) {
        width -= inner_width;
        height -= inner_height;
    }
}

void QVX_QT_PageLayout::calcStandardPict(QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* headLine,
                                         QVX_Point3d* mark, QRectF* areas, int count) const {
    clear_outputs(sheet, frame, headLine, mark, areas, count);
    const auto& v = d_->values;
    const double foot = v.show_foot_line || v.show_file_name ? hidden_foot_line : 0.0;
    const double head = v.frame_flag == NoFrame ? 8.0 : 10.0;
    const double left = v.left_margin;
    const double top = v.top_margin;
    const double right = v.paper_width - v.right_margin;
    const double bottom = v.paper_height - v.bottom_margin - foot;
    set_sheet(sheet, v.paper_width, v.paper_height);
    set_frame(frame, left, top, right, bottom, 0);
    set_point(headLine, 0, left, top + head);
    set_point(headLine, 1, right, top + head);
    const bool sized_logo = v.show_logo && v.logo_width > 0 && v.logo_height > 0;
    const double mark_x = sized_logo ? left + head * v.logo_width / v.logo_height : left;
    set_point(mark, 0, mark_x, top);
    set_point(mark, 1, mark_x, top + head);

    InnerMargins inner;
    if ((v.use_inner_margins & PictureSpaceIgnoresInnerMargins) == 0) {
        inner.top = v.top_inner_margin;
        if (v.frame_flag >= ZtvkFrame) {
            inner.left = v.left_inner_margin;
            inner.right = v.right_inner_margin;
            inner.bottom = v.bottom_inner_margin;
        }
    }
    const double y = top + head + line_height * static_cast<double>(v.head_line_count) + inner.top;
    set_area(areas, count, 0, left + inner.left, y,
             v.paper_width - (left + v.right_margin) - (inner.left + inner.right),
             bottom - y - inner.bottom - d_->picture_lines_height() - standard_picture_gap);
}

void QVX_QT_PageLayout::Private::ztv_picture(bool ing, QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* head_line,
                                             QVX_Point3d* mark, QRectF* areas, int count) const {
    clear_outputs(sheet, frame, head_line, mark, areas, count);
    const auto& v = values;
    const double width = v.paper_width;
    const double height = v.paper_height;
    const double left = v.left_margin > ztv_minimum_left ? v.left_margin : ztv_minimum_left;
    const double frame_left = width > a4_width_threshold ? width - a4_width + left : left;
    const double frame_top = height > a3_height ? height - a4_height + v.top_margin : v.top_margin;
    const double right = width - v.right_margin;
    const double bottom = height - v.bottom_margin;
    set_sheet(sheet, width, height);
    set_frame(frame, frame_left, frame_top, right, bottom, ztv_frame_z);
    const double head = ing ? 10.0 : 20.0;
    set_point(head_line, 0, frame_left, frame_top + head, ztv_frame_z);
    set_point(head_line, 1, right, frame_top + head, ztv_frame_z);
    set_point(mark, 0, right - ztv_mark_width, frame_top, ztv_frame_z);
    set_point(mark, 1, right, frame_top + (ing ? 5.0 : 10.0), ztv_frame_z);

    const bool ignore_inner = (v.use_inner_margins & PictureSpaceIgnoresInnerMargins) != 0;
    InnerMargins inner;
    if (ignore_inner) {
        inner.left = ing ? 2.0 : 0.0;
    } else {
        inner = {v.left_inner_margin, v.top_inner_margin, v.right_inner_margin, v.bottom_inner_margin};
        if (!ing && v.frame_flag == ZtvkFrame) {
            inner.left = inner.right = 0;
        } else if (ing && v.frame_flag == ZtvIngFrame) {
            inner.left = inner.right = 2.0;
        }
    }
    const double lines = picture_lines_height();
    const double y0 = frame_top + (ing ? 15.0 : 20.0) + line_height * extra_head_lines() + inner.top;
    const double h0 = height - (y0 + 20.0 + v.bottom_margin + inner.bottom) - lines;
    if (width > a4_width_threshold) {
        set_area(areas, count, 0, left + inner.left, y0, width - (v.right_margin + left + inner.left + inner.right),
                 h0);
    } else {
        set_area(areas, count, 0, frame_left + inner.left, y0, right - (frame_left + inner.left + inner.right), h0);
    }
    if (height > a3_height) {
        set_area(areas, count, 1, frame_left, v.top_margin, right - frame_left, frame_top - v.top_margin - lines);
    }
    if (width - a4_width > 1.0) {
        set_area(areas, count, 2, left, v.top_margin, frame_left - left,
                 height - (v.bottom_margin + v.top_margin) - lines);
    }
}

void QVX_QT_PageLayout::calcZtvkPict(QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* headLine, QVX_Point3d* mark,
                                     QRectF* areas, int count) const {
    d_->ztv_picture(false, sheet, frame, headLine, mark, areas, count);
}

void QVX_QT_PageLayout::calcZtvINGPict(QVX_Point3d* sheet, QVX_Point3d* frame, QVX_Point3d* headLine, QVX_Point3d* mark,
                                       QRectF* areas, int count) const {
    d_->ztv_picture(true, sheet, frame, headLine, mark, areas, count);
}

void QVX_QT_PageLayout::getAvailablePictSpaceOnLayout(float& width, float& height, int& index) const {
    width = 0;
    height = 0;
    index = 0;
    std::array<QRectF, ztv_area_count> areas;
    int count = 0;
    switch (d_->values.frame_flag) {
        case NoFrame:
        case StandardFrame:
        case OtherStandardFrame:
            count = 1;
            calcStandardPict(nullptr, nullptr, nullptr, nullptr, areas.data(), count);
            break;
        case ZtvkFrame:
            count = ztv_area_count;
            calcZtvkPict(nullptr, nullptr, nullptr, nullptr, areas.data(), count);
            break;
        case ZtvIngFrame:
            count = ztv_area_count;
            calcZtvINGPict(nullptr, nullptr, nullptr, nullptr, areas.data(), count);
            break;
        default:
            return;
    }
    const int use_area = d_->values.use_area;
    index = use_area >= 1 && use_area <= count ? use_area - 1 : qvx_qt_queryUsableArea(areas.data(), count);
    width = static_cast<float>(areas[static_cast<std::size_t>(index)].width());
    height = static_cast<float>(areas[static_cast<std::size_t>(index)].height());
}

int qvx_qt_queryUsableArea(QRectF* areas, int count) {
    if (areas == nullptr || count <= 0) {
        return -1;
    }
    int largest = 0;
    for (int index = 1; index < count; ++index) {
        if (usable_size(areas[index]) > usable_size(areas[largest])) {
            largest = index;
        }
    }
    return largest;
}

void qvx_qt_getPageLayoutInnerMargin(float& left, float& top, float& right, float& bottom) {
    left = 2.0F;
    top = 4.0F;
    right = 2.0F;
    bottom = 1.0F;
}

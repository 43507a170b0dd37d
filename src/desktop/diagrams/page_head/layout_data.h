#pragma once
// The settings of a page head.

#include <QPixmap>
#include <QRectF>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "qvx/g/layout_structure.h"

namespace qvx::g {

/// The logo of a head: one loaded from the logo file, owned and copied with the settings, or one that a caller
/// lends, which copies share.
class HeadLogo {
  public:
    HeadLogo() = default;
    HeadLogo(const HeadLogo& other)
        : owned_(other.owned_ ? std::make_unique<QPixmap>(*other.owned_) : nullptr), lent_(other.lent_) {}
    HeadLogo& operator=(const HeadLogo& other) {
        HeadLogo copy(other);
        owned_.swap(copy.owned_);
        lent_ = copy.lent_;
        return *this;
    }

    /// The logo in use; null for none.
    QPixmap* in_use() const { return owned_ ? owned_.get() : lent_; }
    void lend(QPixmap* pixmap) { owned_.reset(), lent_ = pixmap; }
    /// A pixmap that did not load is no logo.
    void own(std::unique_ptr<QPixmap> pixmap) {
        lent_ = nullptr;
        owned_ = pixmap && !pixmap->isNull() ? std::move(pixmap) : nullptr;
    }
    void clear() { owned_.reset(), lent_ = nullptr; }

  private:
    std::unique_ptr<QPixmap> owned_;
    QPixmap* lent_ = nullptr;
};

}  // namespace qvx::g

/// The reference points of a page: the paper corners A, the frame B (closed), the head line C and the logo
/// boundary D, with the picture rectangles.
struct QVX_G_LayoutStructure::HeadPoints {
    QVX_Point3d a[4];
    QVX_Point3d b[5];
    QVX_Point3d c[2];
    QVX_Point3d d[2];
    QRectF areas[3];
    /// False for a page whose paper or margins have no end: it has no frame, head or picture area.
    bool measurable = true;

    float left() const { return b[0].x; }
    float right() const { return b[1].x; }
    float top() const { return b[0].y; }
    float bottom() const { return b[2].y; }
    float head_height() const { return c[0].y - b[0].y; }
};

struct QVX_G_LayoutStructure::Data {
    float paper_width = 210, paper_height = 297;
    float right_margin = 10, left_margin = 20, top_margin = 8, bottom_margin = 11;
    float right_inner = 2, left_inner = 2, top_inner = 4, bottom_inner = 1;
    int use_inner_margins = 0;
    int paper_colour = 0, line_colour = 1, text_colour = 1;
    bool draw_paper = false;
    bool fit_footer_to_a4 = false;
    bool grey_head = false;
    bool show_debug_info = false;
    bool trademark_downwards = false;
    float mm_to_text_height = 1.0f;
    int head_font = 0;
    float head_height = 2.5f;
    int additional_font = 0;
    float additional_height = 2.5f;
    BoundaryType type = HeadBox;
    std::vector<QString> author;
    QString program;
    QString header_text[6];
    QString footer;
    int show_file_name = 0;
    QString logo_file;
    qvx::g::HeadLogo logo;
    QString formatted_date;
    QString date_text;
    int date_flag = 3;
    int page_flag = 5;
    QString page_format;
    QString page_text;
    int maximum_page = -1;
    int language = 0;
    std::map<QString, QString> labels;  ///< by catalogue code
    QString asb_number;
    QString archive_number;
    std::vector<QString> further_header_texts;
    std::vector<QString> all_header_texts;

    QString label(const char* code) const {
        const auto found = labels.find(QString::fromLatin1(code));
        return found == labels.end() ? QString() : found->second;
    }
};

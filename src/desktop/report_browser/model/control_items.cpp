// The control records of a module's content, and the pending page size they leave for the next node.

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "module_reader.h"
#include "qvx/report/c_api.h"
#include "qvx/qt/page_layout.h"
#include "qvx/qt/picture_file.h"
#include "qvx/qt/plain_file.h"
#include "qvx/t/environment.h"
#include "qvx/t/text_list.h"

namespace {

/// The sub-codes of control records.
enum Control {
    Heading = 1,
    LineBreak = 2,
    Caption = 4,
    User = 5,
    PercentBreak = 6,
    SubCaption = 7,
    Language = 8,
    PageString = 9,
    ModuleName = 10,
    Link = 11,
    PageOffset = 12,
    PageLayout = 13,
    QdbName = 14,
    Program = 15,
    NoFrame = 17,
    Profile = 18,
    Utf8 = 19,
    Distance = 21,
    PageSize = 23,
    PictureAlign = 24,
};

constexpr int largest_line_break = 255;
constexpr int largest_percent_break = 100;
constexpr int largest_language = 999;
/// Chapters nest no deeper than this below their module: far more than any report uses, and few enough that a
/// report of captions each one deeper than the last neither walks its tree for each page nor overruns the stack
/// in the walks of the tree.
constexpr int deepest_caption_level = 100;
/// The columns between tab stops of an included text file.
constexpr int included_tab_width = 8;

/// A page size for the next node, set by a "[PAGESIZE]" or "[NOFRAME]" record; shared by every report read.
struct PendingPageSize {
    int control = 0;
    int values[4] = {};
};
std::optional<PendingPageSize> pending_page_size;

/// Whether the byte is a control character that no text holds.
bool isBinaryByte(char byte) {
    static constexpr std::string_view text_controls = "\t\n\v\f\r\x1b";
    return static_cast<unsigned char>(byte) < 0x20 && text_controls.find(byte) == std::string_view::npos;
}

/// The first bytes of a picture format. Those of letters only, which a text may begin with ("GIF89a notes",
/// "BMW results"), tell a picture only when the header after them holds a byte no text holds, as the sizes a
/// picture writes there in binary do.
struct Signature {
    QByteArray bytes;
    bool letters;
};

/// Whether the file begins as a picture: cut short inside its signature or its header, such a file is still no
/// text. "P6" is left out, for its header is text.
bool beginsAsPicture(QFile& file) {
    static const Signature signatures[] = {
        {QByteArray("\x89PNG", 4), false}, {QByteArray("\xFF\xD8", 2), false}, {QByteArray("II*\0", 4), false},
        {QByteArray("MM\0*", 4), false},   {QByteArray("GIF87a"), true},        {QByteArray("GIF89a"), true},
        {QByteArray("BM"), true},
    };
    // A bitmap's file header is the longest looked at.
    constexpr qint64 header_bytes = 14;
    const QByteArray head = file.peek(header_bytes);
    const auto begins = [&head](const Signature& signature) {
        if (!head.startsWith(signature.bytes)) return false;
        const QByteArray header = head.mid(signature.bytes.size());
        return !signature.letters || std::any_of(header.begin(), header.end(), isBinaryByte);
    };
    return std::any_of(std::begin(signatures), std::end(signatures), begins) ||
           (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP");
}

RpqLine errorLine(const QString& text) {
    RpqLine line;
    line.code = RpqCode::messageLine;
    line.text = text;
    return line;
}

}  // namespace

void rpqSetPendingPageSize(const RpqRawItem& item) {
    constexpr std::size_t needed_integers = 5;
    if (item.integers.size() < needed_integers) {
        pending_page_size.reset();
        return;
    }
    PendingPageSize size;
    size.control = item.integer(0) % 32;
    std::copy(item.integers.begin() + 1, item.integers.begin() + 5, size.values);
    pending_page_size = size;
}

void rpqTakePendingPageSize(RpqNode* node) {
    if (!pending_page_size) {
        node->pageWidth = 210;
        node->pageHeight = 297;
        return;
    }
    const PendingPageSize& size = *pending_page_size;
    node->pageStyle = size.values[0];
    const bool upright = size.values[3] == 1;
    node->pageWidth = upright ? size.values[1] : size.values[2];
    node->pageHeight = upright ? size.values[2] : size.values[1];
    if (size.control == NoFrame) node->flags |= RpqFlag::noFrame;
    pending_page_size.reset();
}

int RpqControlItems::run() {
    int kind = RpqKind::heading;
    while (kind == RpqKind::heading) {
        int position = 0;
        gks_metafile_getpos(reader_.workstation(), &position);
        const RpqRawItem item = rpqReadRawItem(reader_.workstation());
        if (item.kind != RpqKind::heading) break;
        apply(item, position);
        kind = rpqPeekKind(reader_.workstation());
    }
    finishHeading();
    return kind;
}

void RpqControlItems::apply(const RpqRawItem& item, int position) {
    RpqModuleReader& r = reader_;
    RpqReadState& state = r.model.reading;
    const int control = item.integer(0) % 32;
    const int value = item.integer(1);
    if (control != Heading) inHeadingRun_ = false;
    switch (control) {
    case Heading:
        heading(item);
        break;
    case LineBreak:
        if (r.list) r.list->appendControl(RpqKind::lineBreak, std::min(value, largest_line_break));
        break;
    case Caption:
        caption(item, position);
        break;
    case User:
        if (state.reportTitle.isEmpty()) state.reportTitle = item.text;
        break;
    case PercentBreak:
        if (r.list) r.list->appendControl(RpqKind::percentBreak, std::min(value, largest_percent_break));
        break;
    case SubCaption:
        // The value counts levels from 1; level 0 is the module's own, where a value of 0 or less keeps pages.
        r.level = value <= 0 ? 0 : std::min(value - 1, deepest_caption_level);
        break;
    case Language:
        if (value >= 0 && value <= largest_language) {
            state.language = value;
            r.model.setLanguage(value);
            if (r.page && r.page->is(RpqFlag::inputData)) r.page->setDisplayText(state.names.inputData);
        }
        break;
    case PageString:
        r.module->pageString = item.text;
        break;
    case ModuleName:
        r.module->moduleName = item.text;
        break;
    case Link:
        r.flushInputTable();
        link(item.text);
        break;
    case PageOffset:
        // The module's pages are numbered on from it, which a first page beyond the bound would carry past the end.
        if (value >= -QVX_QT_PageLayout::furthestPageOffset && value <= QVX_QT_PageLayout::furthestPageOffset) {
            r.module->pageOffset = value;
            ++state.pageOffsetCount;
            if (r.module->file) ++r.module->file->pageOffsetItems;
        }
        break;
    case PageLayout:
        r.module->pageLayout = value;
        break;
    case QdbName:
        if (state.qdbName.isEmpty() && QFileInfo::exists(item.text)) state.qdbName = item.text;
        break;
    case Program: {
        const int dollar = item.text.indexOf(QLatin1Char('$'));
        if (dollar >= 0) {
            r.module->secondText = item.text.mid(dollar + 1).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
            r.module->setModuleText(r.module->name, r.module->secondText);
        }
        break;
    }
    case NoFrame:
    case PageSize:
        rpqSetPendingPageSize(item);
        break;
    case Profile:
        // -1, -2 and -3 select the font states 0, 1 and 2.
        if (r.page && value >= -3 && value <= -1) r.page->fontState = -1 - value;
        break;
    case Utf8:
        state.utf8 = true;
        break;
    case Distance: {
        RpqNode* target = r.page ? r.page : r.module;
        target->flags = value != 0 ? target->flags | RpqFlag::distance : target->flags & ~RpqFlag::distance;
        break;
    }
    case PictureAlign:
        if (r.page) r.page->pictureAlign = value;
        break;
    default:
        break;
    }
}

void RpqControlItems::heading(const RpqRawItem& item) {
    reader_.flushInputTable();
    if (!inHeadingRun_) block_.clear();
    inHeadingRun_ = true;
    RpqLine line;
    line.kind = RpqKind::heading;
    line.code = item.integer(0) % 32;
    line.text = item.text;
    block_.push_back(std::move(line));
}

void RpqControlItems::finishHeading() {
    if (block_.isEmpty()) return;
    RpqNode* module = reader_.module;
    for (RpqNode* node = module->firstEntry(); node; node = node->nextEntry()) {
        if (!node->heading) {
            node->heading = module->currentHeading;
            node->titleLineCount = module->currentHeading ? module->currentHeading->size() : 0;
        }
    }
    module->currentHeading = std::make_shared<const QVector<RpqLine>>(block_);
    module->ownHeadings.push_back(module->currentHeading);
    block_.clear();
    // A block amid a page's lines, as a long list writes atop each of its printed pages, heads what follows it.
    if (RpqLineList* list = reader_.list; list && !list->empty()) list->headingFromNext = module->currentHeading;
}

void RpqControlItems::caption(const RpqRawItem& item, int position) {
    RpqModuleReader& r = reader_;
    r.flushInputTable();
    r.closeBlock(1);
    RpqNode* page = r.newPage(rpqWithoutTrailingBlanks(item.text), 0, RpqPageCode::caption, r.level);
    page->position = position;
    captionPosition_ = position;
    r.newPagePending = false;
    r.inputEcho = false;
    if (r.introduction >= 0) r.introduction = -1;
}

void RpqControlItems::reportNotIncluded(const QString& path, const QString& message) {
    RpqModuleReader& r = reader_;
    if (!r.list) {
        RpqNode* page = r.newPage(path, RpqFlag::includedText, 0, 0);
        page->position = captionPosition_;
    }
    r.list->appendText(errorLine(message));
    r.list->appendText(errorLine(path));
}

void RpqControlItems::link(const QString& text) {
    RpqModuleReader& r = reader_;
    QString body = text.startsWith(QLatin1Char('=')) ? text.mid(1) : text;
    const int arrow = body.indexOf(QLatin1Char('>'));
    QString path = arrow >= 0 ? body.left(arrow).trimmed() : body.trimmed();
    QString title = arrow >= 0 ? body.mid(arrow + 1).trimmed() : path;
    if (!path.contains(QLatin1Char('/')) && !QFileInfo::exists(path)) GetQuorvex()->SearchFile(path, true, true);

    // A folder or a named pipe is no file to include; reading a pipe would wait for a writer forever. The name is
    // opened once, so that nothing can take its place between a check and the read, and a text is read from it.
    QFile opened;
    if (!qvx_qt_openPlainFile(opened, path)) {
        reportNotIncluded(path, QStringLiteral("+++++ Error: File doesn't exist."));
        return;
    }
    // The first bytes are looked at before reading moves past them.
    const bool picture = beginsAsPicture(opened);
    QVX_QT_PictureRefusal refusal = QVX_QT_PictureRefusal::none;
    QImage image = qvx_qt_readPictureFile(opened, qvx_qt_largestReportPicturePixels, &refusal);
    if (refusal == QVX_QT_PictureRefusal::tooLarge) {
        reportNotIncluded(path, QStringLiteral("+++++ Error: The picture claims more than %1 million pixels.")
                                    .arg(qvx_qt_largestReportPicturePixels / 1'000'000));
        return;
    }
    // A picture cut short or damaged is no text: its bytes would fill a page with signs.
    if (image.isNull() && picture) {
        reportNotIncluded(path, QStringLiteral("+++++ Error: The picture cannot be read."));
        return;
    }
    if (!image.isNull()) {
        RpqNode* page = r.newPage(title, RpqFlag::image, RpqPageCode::picture, 0);
        page->position = captionPosition_;
        page->pictureAlign = 0;
        const auto millimetres = [](int pixels, int dotsPerMetre) {
            return dotsPerMetre > 0 ? static_cast<int>(std::lround(pixels * 1000.0 / dotsPerMetre)) : pixels;
        };
        RpqModel::registerPicture(page, millimetres(image.width(), image.dotsPerMeterX()),
                                  millimetres(image.height(), image.dotsPerMeterY()));
        page->image = std::make_unique<QImage>(std::move(image));
        return;
    }
    RpqNode* page = r.newPage(title, RpqFlag::includedText, RpqPageCode::text, 0);
    page->position = captionPosition_;
    QVX_T_Liste included(path);
    if (opened.seek(0)) included.ReadTxtFile(opened, nullptr, included_tab_width);
    for (QVX_T_Zeile* each = included.GetFirst(); each; each = each->GetNext()) {
        RpqLine line;
        line.code = RpqCode::plain;
        line.text = each->text();
        r.list->appendText(std::move(line));
    }
}

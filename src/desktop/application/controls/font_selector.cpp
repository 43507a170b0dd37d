#include <qvx/qt/blockers.h>
#include <qvx/qt/font_selector.h>
#include <qvx/qt/label.h>
#include <qvx/qt/layouts.h>
#include <qvx/qt/list_widget.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <tuple>

namespace {

constexpr int sample_height = 100;
constexpr int list_padding = 30;
constexpr int smallest_point_size = 6;
constexpr int largest_point_size = 71;
// The words of style names that tell how wide a face is drawn, and those that say by how much.
const QStringList width_roots = {"condensed", "narrow", "compressed", "expanded", "extended", "wide"};
const QStringList width_degrees = {"semi", "extra", "ultra"};

// The smallest point size whose lines are at least as high as the pixel size; -1 when none is.
int point_size_for_pixels(const QString& family, int pixels) {
    for (int points = smallest_point_size; points <= largest_point_size; ++points) {
        if (QFontMetrics(QFont(family, points)).height() - 1 >= pixels) {
            return points;
        }
    }
    return -1;
}

// The words of a style's name that tell its width, in lower case: "condensed" for "Condensed Bold", "semi condensed"
// for "Semi Condensed"; empty for a face of normal width.
QString width_of_style(const QString& style) {
    const QStringList words = style.toLower().split(QRegularExpression("[\\s-]+"), Qt::SkipEmptyParts);
    QStringList width;
    for (int i = 0; i < words.size(); ++i) {
        const bool tells_width = std::any_of(width_roots.begin(), width_roots.end(),
                                             [&](const QString& root) { return words[i].contains(root); });
        if (tells_width) {
            if (i > 0 && width_degrees.contains(words[i - 1])) {
                width << words[i - 1];
            }
            width << words[i];
        }
    }
    return width.join(' ');
}

bool courier_or_consolas(const QString& family) {
    return family.startsWith("Courier") || family.startsWith("Consol");
}

}  // namespace

struct QVX_QT_FontSelector::Impl {
    QFont font;
    QFontDatabase database;
    QLineEdit* sample = nullptr;
    QString family;
    QString style;
    int size = 0;
    int maximum_size = 9999;
    int minimum_size = 0;
    bool modified = false;
    QVX_QT_ListWidget* families = nullptr;
    QVX_QT_ListWidget* styles = nullptr;
    QVX_QT_ListWidget* sizes = nullptr;
    int initial_family_row = -1;
};

QVX_QT_FontSelector::QVX_QT_FontSelector(int font_bits, const QFont& font, QWidget* parent, const char* name)
    : QWidget(parent), impl_(std::make_unique<Impl>()) {
    setObjectName(QString::fromUtf8(name));
    impl_->font = font;
    impl_->family = font.family();
    // A font without a style name is drawn in a style of its family all the same; that is the one to show.
    impl_->style = font.styleName().isEmpty() ? QFontInfo(font).styleName() : font.styleName();
    impl_->size = font.pointSize();
    if (impl_->size < 0) {
        impl_->size = point_size_for_pixels(impl_->family, font.pixelSize());
    }
    buildLists(font_bits);
    fillFamilies(font_bits);
    connect(impl_->families, SIGNAL(currentRowChanged(int)), this, SLOT(slotFontNameChanged(int)));
    if (impl_->styles != nullptr) {
        connect(impl_->styles, SIGNAL(currentRowChanged(int)), this, SLOT(slotFontStyleChanged(int)));
    }
    connect(impl_->sizes, SIGNAL(currentRowChanged(int)), this, SLOT(slotFontSizeChanged(int)));
    impl_->families->setCurrentRow(impl_->initial_family_row);
    applyFont();
    impl_->modified = false;
}

QVX_QT_FontSelector::~QVX_QT_FontSelector() = default;

void QVX_QT_FontSelector::buildLists(int font_bits) {
    auto* grid = new QVX_QT_GridLayout(this, nullptr);
    grid->setContentsMargins(0, 0, 0, 0);
    struct Column {
        const char* heading;
        const char* name;
        QVX_QT_ListWidget* Impl::*list;
    };
    const Column columns[] = {
        {QT_TR_NOOP("Font Name"), "fontname", &Impl::families},
        {QT_TR_NOOP("Font Style"), "fontstyle", &Impl::styles},
        {QT_TR_NOOP("Font Size"), "fontsize", &Impl::sizes},
    };
    int at = 0;
    for (const Column& column : columns) {
        if (column.list == &Impl::styles && (font_bits & noStyleList) != 0) {
            continue;
        }
        auto* stack = new QVBoxLayout();
        auto* heading = new QVX_QT_Label(tr(column.heading), this, nullptr, Qt::WindowFlags());
        auto* list = new QVX_QT_ListWidget(this, column.name);
        stack->addWidget(heading);
        stack->addWidget(list);
        if (column.list != &Impl::families) {
            list->setMaximumWidth(list->fontMetrics().horizontalAdvance(heading->text()) + list_padding);
        }
        impl_.get()->*column.list = list;
        grid->addLayout(stack, 0, at++);
    }
    impl_->sample = new QLineEdit(QString::fromUtf8("Welcome to Quorvex (ÄÖÜ äöü ß)"), this);
    impl_->sample->setFixedHeight(sample_height);
    impl_->sample->setAlignment(Qt::AlignCenter);
    grid->addWidget(impl_->sample, 1, 0, 1, at);
}

void QVX_QT_FontSelector::fillFamilies(int font_bits) {
    const QFontDatabase& database = impl_->database;
    const auto offered = [&](const QString& family, bool named_only) {
        if ((font_bits & fixedPitchOnly) != 0 && !database.isFixedPitch(family)) {
            return false;
        }
        if ((font_bits & noScalableBitmaps) != 0 && database.isBitmapScalable(family)) {
            return false;
        }
        return !named_only || courier_or_consolas(family);
    };
    const QStringList all = database.families();
    bool named_only = (font_bits & courierOrConsolas) != 0;
    if (named_only &&
        std::none_of(all.begin(), all.end(), [&](const QString& family) { return offered(family, true); })) {
        named_only = false;
        font_bits |= fixedPitchOnly;
    }
    const QVX_QT_SignalBlocker quiet(impl_->families);
    for (const QString& family : all) {
        if (offered(family, named_only)) {
            if (family == impl_->family) {
                impl_->initial_family_row = impl_->families->count();
            }
            impl_->families->addItem(family);
        }
    }
}

void QVX_QT_FontSelector::fillSizes() {
    QVX_QT_ListWidget& list = *impl_->sizes;
    list.clear();
    int current_row = -1;
    for (const int size : impl_->database.smoothSizes(impl_->family, impl_->style)) {
        if (size >= impl_->minimum_size && size <= impl_->maximum_size) {
            if (size == impl_->size) {
                current_row = list.count();
            }
            list.addItem(QString::number(size));
        }
    }
    list.setCurrentRow(current_row);
}

// The family lists its styles in no fixed order, so the row chosen before would stand for another style in it: the
// style of that name is taken where the family has one, else the one the database matches nearest, else that row.
void QVX_QT_FontSelector::fillStyles() {
    QVX_QT_ListWidget& list = *impl_->styles;
    const QVX_QT_SignalBlocker quiet(&list);
    const int previous = list.currentRow();
    list.clear();
    list.addItems(impl_->database.styles(impl_->family));
    const QList<QListWidgetItem*> same = list.findItems(styleOfFamily(), Qt::MatchExactly);
    if (!same.isEmpty()) {
        list.setCurrentItem(same.first());
        return;
    }
    list.setCurrentRow(previous >= 0 && previous < list.count() ? previous : 0);
}

// The chosen style where the family has it, else the family's style of the face the database matches, under the name
// it lists for this family; Qt's report of the face drawn may use the font file's own name instead ("Condensed Bold"
// for the "Bold" of a condensed family). Empty where the family lists neither.
QString QVX_QT_FontSelector::styleOfFamily() const {
    const Impl& choice = *impl_;
    const QStringList styles = choice.database.styles(choice.family);
    if (styles.contains(choice.style)) {
        return choice.style;
    }
    const QFont nearest = choice.database.font(choice.family, choice.style, choice.size);
    for (const QString& name : {nearest.styleName(), QFontInfo(nearest).styleName()}) {
        if (styles.contains(name) && width_of_style(name) == width_of_style(choice.style)) {
            return name;
        }
    }
    return styleDrawnAlike(styles);
}

// Of the family's styles, the one drawn most like the font chosen so far: upright or slanted alike first, then the
// nearest weight, then as wide. Empty where the family lists none.
QString QVX_QT_FontSelector::styleDrawnAlike(const QStringList& styles) const {
    const Impl& choice = *impl_;
    // A chosen font's own slant tells an oblique face as upright; the face its style names is the one to match.
    const QString chosen_style = choice.font.styleName();
    const QFontInfo wanted(
        chosen_style.isEmpty() ? choice.font : choice.database.font(choice.font.family(), chosen_style, choice.size));
    const QString wanted_width = width_of_style(choice.style);
    const auto distance = [&](const QString& style) {
        const QFontInfo drawn(choice.database.font(choice.family, style, choice.size));
        const bool slant_differs = (drawn.style() == QFont::StyleNormal) != (wanted.style() == QFont::StyleNormal);
        return std::make_tuple(slant_differs, std::abs(drawn.weight() - wanted.weight()),
                               width_of_style(style) != wanted_width);
    };
    const auto nearest = std::min_element(
        styles.begin(), styles.end(), [&](const QString& a, const QString& b) { return distance(a) < distance(b); });
    return nearest == styles.end() ? QString() : *nearest;
}

// The style shown in the style list, or without one the style of the family nearest to the one chosen, so that
// the font and its sizes are never asked for in a style that another family has and this one lacks.
void QVX_QT_FontSelector::takeStyleOfFamily() {
    Impl& choice = *impl_;
    if (choice.styles != nullptr) {
        if (const QListWidgetItem* shown = choice.styles->currentItem()) {
            choice.style = shown->text();
        }
        return;
    }
    const QStringList styles = choice.database.styles(choice.family);
    if (styles.isEmpty()) {
        return;
    }
    const QString style = styleOfFamily();
    choice.style = style.isEmpty() ? styles.first() : style;
}

void QVX_QT_FontSelector::slotFontNameChanged(int row) {
    const QListWidgetItem* item = impl_->families->item(row);
    if (item == nullptr) {
        return;
    }
    impl_->family = item->text();
    if (impl_->styles != nullptr) {
        fillStyles();
    }
    takeStyleOfFamily();
    const QVX_QT_SignalBlocker quiet(impl_->sizes);
    fillSizes();
    applyFont();
}

void QVX_QT_FontSelector::slotFontStyleChanged(int row) {
    if (const QListWidgetItem* item = impl_->styles->item(row)) {
        impl_->style = item->text();
        applyFont();
    }
}

void QVX_QT_FontSelector::slotFontSizeChanged(int row) {
    if (const QListWidgetItem* item = impl_->sizes->item(row)) {
        impl_->size = item->text().toInt(nullptr, 10);
        applyFont();
    }
}

void QVX_QT_FontSelector::applyFont() {
    Impl& choice = *impl_;
    QFontDatabase& database = choice.database;
    choice.font = database.font(choice.family, choice.style, choice.size);
    choice.font.setWeight(database.weight(choice.family, choice.style));
    choice.font.setStyleName(choice.style);
    choice.font.setFixedPitch(database.isFixedPitch(choice.family, choice.style));
    choice.font.setBold(database.bold(choice.family, choice.style));
    choice.font.setItalic(database.italic(choice.family, choice.style));
    choice.sample->setFont(choice.font);
    choice.modified = true;
}

QFont QVX_QT_FontSelector::getFont() const {
    return impl_->font;
}

bool QVX_QT_FontSelector::isModified() const {
    return impl_->modified;
}

void QVX_QT_FontSelector::setFontSizeRange(int minimum, int maximum) {
    impl_->minimum_size = minimum;
    impl_->maximum_size = maximum;
}

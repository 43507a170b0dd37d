/*
 * Shows how a text list was read and lets the user choose the encoding it is to be written in. The
 * constructor turns the list's encoding flags into labels and preselects the matching row of
 * write_choices; that row's index then drives the signature label, the flags set on OK and the
 * question asked before. slotOk puts the new flags into the list only after confirmed has let them
 * pass, and writes no file itself. qvx_t_tlProperties runs the dialog modally and reports whether
 * the flags have changed.
 */
#include <qvx/qt/button_row.h>
#include <qvx/qt/combo_box.h>
#include <qvx/qt/file_names.h>
#include <qvx/qt/group_box.h>
#include <qvx/qt/label.h>
#include <qvx/qt/message_box.h>
#include <qvx/t/text_list.h>
#include <qvx/t/text_list_properties.h>
#include <qvx/t/utf16_cut.h>

#include <QFontMetrics>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "screen_share.h"

namespace {

// The bits slotOk clears before it sets the chosen ones. Every flag used in write_choices must be
// among them, or an earlier choice would stay set beside the new one.
constexpr int write_flags = QVX_T_WriteUtf8 | QVX_T_ByteOrderMark | QVX_T_WriteUtf16BigEndian |
                            QVX_T_WriteUtf16LittleEndian | QVX_T_WriteUtf32BigEndian | QVX_T_WriteUtf32LittleEndian;
// With none of these set, the list counts as read as ANSI and no read signature is shown.
constexpr int read_flags = QVX_T_ReadUtf8 | QVX_T_ReadUtf16BigEndian | QVX_T_ReadUtf16LittleEndian |
                           QVX_T_ReadUtf32BigEndian | QVX_T_ReadUtf32LittleEndian;
// The combo box is this much wider than it asks for.
constexpr int combo_room = 30;

// The write choices, by their index in the box.
struct WriteChoice {
    // The untranslated text, passed through tr() where it is shown. An entry that needs a
    // translation is marked with QT_TRANSLATE_NOOP, as the translation tools cannot see it in a
    // tr() call on a variable.
    const char* text;
    int flags;
    // The bytes of the mark in hex, with two leading blanks since they are appended straight to
    // "Signature:"; null where the row shows none.
    const char* signature;
};

// The order is fixed: the box is filled in it and initial_choice returns these indexes as plain
// numbers, so a row added or moved here needs the same change there.
constexpr WriteChoice write_choices[] = {
    {"ANSI", 0, nullptr},
    {QT_TRANSLATE_NOOP("TLProperties", "UTF-8 (without signature)"), QVX_T_WriteUtf8, nullptr},
    {"UTF-8", QVX_T_WriteUtf8 | QVX_T_ByteOrderMark, "  EF BB BF"},
    {"UTF-16 (big endian)", QVX_T_WriteUtf16BigEndian, "  FE FF"},
    {"UTF-16 (little endian)", QVX_T_WriteUtf16LittleEndian, "  FF FE"},
    {"UTF-32 (big endian)", QVX_T_WriteUtf32BigEndian, "  00 00 FE FF"},
    {"UTF-32 (little endian)", QVX_T_WriteUtf32LittleEndian, "  FF FE 00 00"},
};

// Where several write bits are set, UTF-32 wins over UTF-16 and UTF-16 over UTF-8. The byte order
// mark counts only together with UTF-8: both give row 2, UTF-8 alone gives row 1, and the mark
// alone falls through to row 0.
int initial_choice(int flags) {
    if (flags & QVX_T_WriteUtf32BigEndian)
        return 5;
    if (flags & QVX_T_WriteUtf32LittleEndian)
        return 6;
    if (flags & QVX_T_WriteUtf16BigEndian)
        return 3;
    if (flags & QVX_T_WriteUtf16LittleEndian)
        return 4;
    if (flags & QVX_T_WriteUtf8)
        return flags & QVX_T_ByteOrderMark ? 2 : 1;
    return 0;
}

QVX_QT_Label* value_label(QWidget* parent) {
    // The values shown (a file name among them) stand as they are, also one that looks like markup.
    auto* label = new QVX_QT_Label(parent, nullptr, Qt::PlainText);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

// The file name whole where it fits half the screen; a longer one loses its middle, and the label's tool tip
// holds it whole.
void show_file_name(QLabel& label, const QString& name) {
    // With 1920 pixels available on the screen the limit is 960, measured in the label's own font;
    // a name of exactly 960 still stands whole.
    const int widest = qvx_t_dialogs::half_screen_width(label);
    const QFontMetrics metrics = label.fontMetrics();
    if (metrics.horizontalAdvance(name) <= widest) {
        label.setText(name);
        return;
    }
    label.setText(metrics.elidedText(name, Qt::ElideMiddle, widest));
    label.setToolTip(qvx_qt_tipText(name));
}

// The write flags without the byte order mark. The mark alone selects no encoding, so a list with
// only that bit counts as Windows-1252 in the comparisons below.
constexpr int unicode_writes = QVX_T_WriteUtf8 | QVX_T_WriteUtf16BigEndian | QVX_T_WriteUtf16LittleEndian |
                               QVX_T_WriteUtf32BigEndian | QVX_T_WriteUtf32LittleEndian;
// A line is quoted in a question up to this many characters.
constexpr int quoted_length = 60;

// The line in quotes, a long one cut after whole characters.
QString quoted(const QString& line) {
    // A line of 60 UTF-16 units stays as it is; one of 61 is cut and ends in an ellipsis, which
    // shows that more follows.
    const QString shown =
        line.size() > quoted_length ? line.left(qvx_t_wholeUtf16Units(line, quoted_length)) + QChar(0x2026) : line;
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

// What writing `list` as `choice` does beside the choice itself, for the user to confirm; empty where it does only
// what was chosen. The list keeps its characters in every encoding: one read as windows-1252 though it is mostly
// UTF-8 is written as it is shown, and a character windows-1252 cannot hold is written as UTF-8.
QString what_the_choice_does(const QVX_T_Liste& list, const WriteChoice& choice) {
    // Zero means that the list was set to be written as Windows-1252 until now.
    const int old_writes = list.GetEncoding() & unicode_writes;
    constexpr int utf16_writes = QVX_T_WriteUtf16BigEndian | QVX_T_WriteUtf16LittleEndian;
    // UTF-16 can hold half a pair, so its two rows skip this test. For the others it comes first
    // and returns, so a list with such a half gets this message alone, even where a later one
    // would fit too.
    if ((choice.flags & utf16_writes) == 0) {
        if (const auto line = list.FirstLineWithAHalfPair()) {
            // Windows-1252 cannot hold it either, so the file would be written as UTF-8.
            if ((choice.flags & unicode_writes) == 0)
                return TLProperties::tr(
                           "Line %1 holds %2, half of a UTF-16 pair without its other half, which only "
                           "UTF-16 can hold: Windows-1252 cannot hold it, so the file is written as UTF-8 "
                           "(without signature), where it becomes a replacement mark.")
                    .arg(line->line)
                    .arg(line->other);
            // The last two values go in with one call of arg(), which replaces both places in a
            // single pass: a "%3" inside the quoted character or text is not taken for a place to
            // fill.
            return TLProperties::tr(
                       "Line %1 holds %2, half of a UTF-16 pair without its other half, which only "
                       "UTF-16 can hold: written as %3, it becomes a replacement mark.")
                .arg(line->line)
                .arg(line->other, TLProperties::tr(choice.text));
        }
    }
    // From Windows-1252 to Unicode. For example, the bytes C3 A9 read as Windows-1252 show two
    // characters and are written in UTF-8 as C3 83 C2 A9, while a UTF-8 reader sees a single "é"
    // in the old file. Both quoted lines come from the list, so they too are filled in by one call
    // of arg().
    if ((choice.flags & unicode_writes) != 0 && old_writes == 0) {
        if (const auto line = list.FirstLineUtf8ReadsOtherwise())
            return TLProperties::tr(
                       "The file was read as Windows-1252, as not all its bytes are UTF-8. Written as %1, "
                       "each line keeps the characters shown, so a line that holds UTF-8 changes its "
                       "bytes: line %2 is written as %3, where a UTF-8 reader of the file shows %4 now.")
                .arg(TLProperties::tr(choice.text))
                .arg(line->line)
                .arg(quoted(line->text), quoted(line->other));
    }
    // From Unicode to Windows-1252. An omega, for which Windows-1252 has no byte, is a character
    // to name here. Where some line reads otherwise as UTF-8, this question is left out.
    if ((choice.flags & unicode_writes) == 0 && old_writes != 0 && !list.FirstLineUtf8ReadsOtherwise()) {
        if (const auto line = list.FirstLineBeyondAnsi())
            return TLProperties::tr(
                       "Windows-1252 cannot hold %1 in line %2: the file is written as UTF-8 (without "
                       "signature), so that no character is lost.")
                .arg(line->other)
                .arg(line->line);
    }
    // The empty string tells confirmed to go on without asking.
    return QString();
}

}  // namespace

// The list is used through the pointer until the dialog closes, so it must not be null and must
// outlive the dialog; qvx_t_tlProperties turns a null list away beforehand.
TLProperties::TLProperties(QVX_T_Liste* list, QWidget* parent) : QVX_QT_Dialog(parent, "tl_properties"), list_(list) {
    setCaption(tr("Advanced Save Options"));
    const int flags = list_->GetEncoding();
    auto* column = new QVBoxLayout(this);
    auto* box = new QVX_QT_GroupBox(tr("Encoding"), this, nullptr);
    column->addWidget(box);
    auto* grid = new QGridLayout(box);

    grid->addWidget(new QVX_QT_Label(tr("Filename:"), box, nullptr, Qt::WindowFlags()), 0, 0);
    QVX_QT_Label* file = value_label(box);
    show_file_name(*file, list_->getFileName());
    grid->addWidget(file, 0, 1, 1, 2);

    // Each test overwrites the one before, so the last read bit that is set decides the text;
    // without any, ANSI stays.
    QString read_as = tr("ANSI");
    if (flags & QVX_T_ReadUtf8)
        read_as = tr("UTF-8");
    if (flags & QVX_T_ReadUtf16BigEndian)
        read_as = tr("UTF-16 (big endian)");
    if (flags & QVX_T_ReadUtf16LittleEndian)
        read_as = tr("UTF-16 (little endian)");
    if (flags & QVX_T_ReadUtf32BigEndian)
        read_as = tr("UTF-32 (big endian)");
    if (flags & QVX_T_ReadUtf32LittleEndian)
        read_as = tr("UTF-32 (little endian)");
    // Only UTF-8 is told apart by its mark; a list read as UTF-16 or UTF-32 is shown with its
    // signature whatever the mark bit says.
    const bool utf8_without_mark = (flags & QVX_T_ReadUtf8) && !(flags & QVX_T_ByteOrderMark);
    if (utf8_without_mark)
        read_as += QStringLiteral(" (") + tr("without signature") + QStringLiteral(" )");
    QString read_signature;
    // A list read as ANSI has no signature, whatever it is to be written as.
    if ((flags & read_flags) != 0 && !utf8_without_mark) {
        read_signature = tr("Signature:");
        if (flags & QVX_T_ReadUtf8)
            read_signature += QStringLiteral("  EF BB BF");
        if (flags & QVX_T_ReadUtf16BigEndian)
            read_signature += QStringLiteral("  FE FF");
        if (flags & QVX_T_ReadUtf16LittleEndian)
            read_signature += QStringLiteral("  FF FE");
        if (flags & QVX_T_ReadUtf32BigEndian)
            read_signature += QStringLiteral("  00 00 FE FF");
        if (flags & QVX_T_ReadUtf32LittleEndian)
            read_signature += QStringLiteral("  FF FE 00 00");
    }
    grid->addWidget(new QVX_QT_Label(tr("Read as:"), box, nullptr, Qt::WindowFlags()), 1, 0);
    QVX_QT_Label* read = value_label(box);
    read->setText(read_as);
    grid->addWidget(read, 1, 1);
    grid->addWidget(new QVX_QT_Label(read_signature, box, nullptr, Qt::WindowFlags()), 1, 2);

    grid->addWidget(new QVX_QT_Label(tr("Write to:"), box, nullptr, Qt::WindowFlags()), 2, 0);
    write_box_ = new QVX_QT4_ComboBox(box, "box_write");
    for (const WriteChoice& choice : write_choices)
        write_box_->addItem(tr(choice.text));
    // Must follow the filling of the box, as the size hint depends on the entries.
    write_box_->setFixedWidth(write_box_->sizeHint().width() + combo_room);
    grid->addWidget(write_box_, 2, 1);
    write_signature_ = new QVX_QT_Label(box, nullptr);
    grid->addWidget(write_signature_, 2, 2);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // Room for the box and one of the longest signatures side by side. The file name spans both
    // columns, so its minimum width holds this room open even while the chosen row has no
    // signature, and a change from row 1 to row 6 finds space for the bytes.
    const int encoding_width = write_box_->sizeHint().width() +
                               fontMetrics().horizontalAdvance(tr("Signature:") + QStringLiteral("  FF FE 00 00")) +
                               grid->spacing();
    file->setMinimumWidth(std::max(encoding_width, file->sizeHint().width()));

    auto* buttons = new QVX_QT_Ok(this, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "button_ok");
    column->addWidget(buttons);
    connect(buttons->cmdOk(), &QPushButton::clicked, this, &TLProperties::slotOk);
    connect(buttons->cmdCancel(), &QPushButton::clicked, this, &QDialog::reject);
    connect(write_box_, qOverload<int>(&QComboBox::currentIndexChanged), this, &TLProperties::slotCurrentIndexChanged);

    const int choice = initial_choice(flags);
    // Adding the first entry has already made row 0 current, so for choice 0 this sends no signal.
    // The direct call after it sets the signature label in every case.
    write_box_->setCurrentIndex(choice);
    slotCurrentIndexChanged(choice);
    buttons->cmdOk()->setFocus();
}

TLProperties::~TLProperties() = default;

// An index outside the table, such as the -1 of a box without a current entry, empties the label.
void TLProperties::slotCurrentIndexChanged(int index) {
    const bool known = index >= 0 && index < static_cast<int>(std::size(write_choices));
    const char* signature = known ? write_choices[index].signature : nullptr;
    write_signature_->setText(signature ? tr("Signature:") + QLatin1String(signature) : QString());
}

void TLProperties::slotOk() {
    const int index = write_box_->currentIndex();
    const int old_flags = list_->GetEncoding();
    const int chosen =
        index >= 0 && index < static_cast<int>(std::size(write_choices)) ? write_choices[index].flags : 0;
    // The bits outside write_flags, those of reading among them, are carried over: ReadUtf8 with
    // WriteUtf8 and row 3 chosen becomes ReadUtf8 with WriteUtf16BigEndian.
    const int new_flags = (old_flags & ~write_flags) | chosen;
    // A refusal leaves the dialog open with the list untouched, so another encoding can be picked.
    // Unchanged flags raise no question.
    if (new_flags != old_flags && !confirmed(index))
        return;
    if (new_flags != old_flags) {
        list_->SetEncoding(new_flags);
        // Stays false when OK confirms the flags the list already had, so the caller can tell an
        // accepted dialog from a real change.
        changed_ = true;
    }
    accept();
}

// True means that slotOk may go on, either because there is nothing to ask or because the user
// said yes.
bool TLProperties::confirmed(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(write_choices)))
        return true;
    const QString what = what_the_choice_does(*list_, write_choices[index]);
    if (what.isEmpty())
        return true;
    const QString text = list_->getFileName() + QStringLiteral("\n\n") + what + QStringLiteral("\n\n") +
                         tr("Choose %1 all the same?").arg(tr(write_choices[index].text));
    // No is both the default and the Escape button, so a hasty Enter or Escape keeps the old
    // encoding.
    return QVX_QT_MessageBox::question(this, tr("Advanced Save Options"), text, QMessageBox::Yes,
                                       QMessageBox::No | QMessageBox::Default | QMessageBox::Escape) ==
           QMessageBox::Yes;
}

// True only if the list got new flags; a null list, Cancel and an OK without a change all give
// false.
bool qvx_t_tlProperties(QVX_T_Liste* list, QWidget* parent) {
    if (!list)
        return false;
    return qvx::qt::runModal(
        new TLProperties(list, parent),
        [](TLProperties& dialog, int result) { return result == QDialog::Accepted && dialog.changed(); }, false);
}

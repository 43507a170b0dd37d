// The commands on the user's own entries of the chapter tree: inserted texts, pictures and pasted graphics.

#include "pgrview/entry_commands.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>

#include "pgrview/pgr_doc.h"
#include "pgrview/rpq_model.h"
#include "pgrview/rpq_node.h"
#include "pgrview/rpq_tree.h"
#include "qvx/qt/button_row.h"
#include "qvx/qt/file_names.h"
#include "qvx/qt/line_edit.h"
#include "qvx/qt/main_window.h"
#include "qvx/qt/picture_file.h"
#include "qvx/t/clipboard.h"
#include "qvx/t/text_list.h"

namespace {

// Codes that tell the lines of an inserted text apart: the title line, directly behind the object
// line, has code 2 and the body lines have code 48. bodyText picks lines by them, replaceText
// checks and writes them, so both must change together.
constexpr int title_code = 2;
constexpr int body_code = 48;
constexpr int caption_width = 250;

// The texts of this file, translated under the context the catalogue's tools read from here.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(EntryCommands)
};

/// What the user is told of a pasted graphic that was not appended. A report without modules has nowhere to
/// take it, and a damaged one was named by its reading: of those nothing more.
QString pastedGraphicError(RpqModel::PastedGraphic pasted) {
    // The default branch gives an empty text, which paste() takes as the sign to end without a
    // message.
    switch (pasted) {
        case RpqModel::PastedGraphic::unopened:
            return Texts::tr("Open file for reading failed.");
        case RpqModel::PastedGraphic::empty:
            return Texts::tr("The graphic holds no module: nothing was inserted.");
        default:
            return {};
    }
}

// Both flags must be set. editCaption refuses an entry with only one of them unless it is a user
// text.
bool isInsertedPicture(const RpqNode& node) {
    return node.is(RpqFlag::userPicture) && node.is(RpqFlag::image);
}

// The node is compared as well as the kind, so that the object line of another entry is not taken
// for this one's.
bool isObjectLineOf(const RpqLine& line, const RpqNode& node) {
    return line.kind == RpqKind::object && line.node == &node;
}

// Collects only text lines with the body code, so the object line and the title stay out. Body
// lines "a" and "b" give "a\nb", which replaceText splits at the same character. An entry without
// lines gives an empty text.
QString bodyText(const RpqNode& entry) {
    QStringList body;
    if (entry.lines)
        for (const RpqLine& line : entry.lines->lines)
            if (line.kind == RpqKind::text && line.code == body_code) body << line.text;
    return body.join(QLatin1Char('\n'));
}

/// Gives the entry's title line the title and replaces its body by the lines of `text`; false when the entry
/// does not begin with its object line and a title line.
bool replaceText(RpqNode& entry, const QString& title, const QString& text) {
    // The count comes first because the first two lines are read below without a further test. All
    // checks stand before the first change, so an answer of false leaves the entry as it was.
    if (!entry.lines || entry.lines->count() < 2) return false;
    auto line = entry.lines->lines.begin();
    if (!isObjectLineOf(*line, entry)) return false;
    ++line;
    if (line->kind != RpqKind::text || line->code != title_code) return false;
    entry.setDisplayText(title);
    // Built anew from kind, code and title alone; whatever else the old title line held is not
    // carried over.
    RpqLine titleLine;
    titleLine.kind = line->kind;
    titleLine.code = line->code;
    titleLine.text = title;
    *line = std::move(titleLine);
    // Everything behind the title goes, whatever its kind or code. This must happen before the new
    // lines are appended, or they would be erased with the old ones.
    entry.lines->lines.erase(std::next(line), entry.lines->lines.end());
    // Empty parts are kept, so blank lines survive: "a\n\nb" gives three body lines, and an empty
    // text gives one empty line.
    for (const QString& part : text.split(QLatin1Char('\n'))) {
        RpqLine body;
        body.code = body_code;
        body.text = part;
        entry.lines->lines.push_back(std::move(body));
    }
    return true;
}

// The picture on the clipboard. Where it is offered as a picture file's bytes, as another program offers it, they
// are read as a picture file's are, so that one claiming more pixels than a report shows is not decoded whole.
QImage clipboardPicture(QVX_QT_PictureRefusal& refusal) {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Set before the first return, so that a clipboard without data is reported as holding no
    // picture and not as a success.
    refusal = QVX_QT_PictureRefusal::noPicture;
    if (!data)
        return QImage();
    // The first kind offered that holds a picture, or one too large; where file bytes are offered, the toolkit's own
    // picture would be decoded from them whole.
    bool offered = false;
    for (const QString& format : data->formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        offered = true;
        const QImage image =
            qvx_qt_readPictureData(data->data(format), QByteArray(), qvx_qt_largestReportPicturePixels, &refusal);
        // Only a format without a readable picture lets the search go on. A picture that is too
        // large ends it with that refusal, so the caller can tell the user instead of trying the
        // next format.
        if (refusal != QVX_QT_PictureRefusal::noPicture)
            return image;
    }
    // File bytes were offered but none could be read; the refusal still says noPicture from the
    // last attempt.
    if (offered)
        return QImage();
    // Reached only when no format name begins with "image/". The cast gives a null image when the
    // data holds none, and the refusal is set to match.
    const QImage image = qvariant_cast<QImage>(data->imageData());  // a picture of this program's own
    refusal = image.isNull() ? QVX_QT_PictureRefusal::noPicture : QVX_QT_PictureRefusal::none;
    return image;
}

}  // namespace

// The tree is held by reference and must outlive this object. Each command asks the tree for its
// current entry, model or document when it runs, so nothing of them is kept between commands.
// Questions, dialogs and errors go through the prompts, and a cancelled prompt ends the command
// before it changes the report.
EntryCommands::EntryCommands(RpqTree& tree, EntryPrompts& prompts) : tree_(tree), prompts_(prompts) {}

// The answer can be null, so the commands test it before they touch the entry.
RpqNode* EntryCommands::current() const {
    return tree_.nodeOf(tree_.currentIndex());
}

// Empty when the tree has no document, which keptPictureName reads as having no folder to shorten
// a path against.
QString EntryCommands::reportFolder() const {
    PgrDoc* document = tree_.document();
    return document ? QFileInfo(document->getFileName()).absolutePath() : QString();
}

// Falls back to the tree when there is no document or it has no main window, so that a message has
// a parent in either case.
QWidget* EntryCommands::messageParent() const {
    PgrDoc* document = tree_.document();
    QWidget* main = document ? document->getMainWindow() : nullptr;
    return main ? main : &tree_;
}

QString EntryCommands::keptPictureName(const QString& path) const {
    const QFileInfo file(path);
    const QString folder = reportFolder();
    if (!folder.isEmpty() && qvx_qt_compareFileName(file.absolutePath(), folder, qvx_qt_as_written))
        return file.fileName();
    return file.absoluteFilePath();
}

void EntryCommands::insertText() {
    RpqNode* entry = current();
    auto* model = qobject_cast<RpqModel*>(tree_.model());
    if (!entry || !model || entry->is(RpqFlag::chapterGroup)) return;
    InputDlg dialog(&tree_, entry->displayText());
    // Behind a module the place is not the user's choice: the box is ticked and locked.
    if (entry->is(RpqFlag::module)) dialog.forceInsertAfter(true);
    if (prompts_.run(dialog) != QDialog::Accepted) return;
    const QModelIndex at = tree_.currentIndex();
    // The first string is the title, the rest are the body lines: title "T" with text "a\nb" is
    // passed as T, a, b.
    model->insertText(at, QStringList{dialog.title()} + dialog.text().split(QLatin1Char('\n')), dialog.insertAfter());
    tree_.expand(at);
}

// Uses the dialog of insertText, filled with the entry's present title and body. Entries that are
// not user texts are left alone, since replaceText counts on the line layout of an inserted text.
void EntryCommands::editText() {
    RpqNode* entry = current();
    if (!entry || entry->is(RpqFlag::chapterGroup) || !entry->is(RpqFlag::userText)) return;
    InputDlg dialog(&tree_, entry->displayText());
    dialog.setTitle(entry->displayText());
    dialog.setText(bodyText(*entry));
    if (prompts_.run(dialog) != QDialog::Accepted) return;
    // When replaceText refuses the entry, nothing has changed, so neither the pages are dropped
    // nor the signal sent.
    if (replaceText(*entry, dialog.title(), dialog.text())) {
        // The replaced lines are freed: no text view may keep pages laid out from them.
        if (PgrDoc* document = tree_.document()) document->clearAllCachedPages();
        emit tree_.signalTreeChanged(entry->module(), entry->module());
    }
    tree_.expand(tree_.currentIndex());
}

void EntryCommands::removeText() {
    RpqNode* entry = current();
    auto* model = qobject_cast<RpqModel*>(tree_.model());
    if (!entry || !model) return;
    const QString question = Texts::tr("Should be the selected item \"%1\" realy removed?").arg(entry->displayText());
    if (prompts_.ask(&tree_, Texts::tr("Remove Text"), question))
        model->removeEntry(tree_.currentIndex(), true);
}

// The dialog's result is not needed here, as runCaptionDialog writes an accepted caption into the
// entry itself.
void EntryCommands::editCaption() {
    RpqNode* entry = current();
    if (entry && (isInsertedPicture(*entry) || entry->is(RpqFlag::userText))) runCaptionDialog(*entry);
}

// Returns true only when a caption was stored. An empty caption counts like Cancel: text and flag
// both stay as they were, even if the box was changed.
bool EntryCommands::runCaptionDialog(RpqNode& entry) {
    QVX_QT_Dialog dialog(&tree_, "edit_caption", true);
    dialog.setWindowTitle(Texts::tr("Edit Caption"));
    auto* grid = new QGridLayout(&dialog);
    grid->addWidget(new QLabel(Texts::tr("Caption"), &dialog), 0, 0);
    auto* caption = new QVX_QT_LineEdit(entry.displayText(), &dialog, "edit_caption");
    caption->setMinimumWidth(caption_width);
    grid->addWidget(caption, 0, 1);
    auto* useAsCaption = new QCheckBox(Texts::tr("Use as picture caption"), &dialog);
    useAsCaption->setObjectName(QStringLiteral("check_title"));
    useAsCaption->setChecked(entry.is(RpqFlag::captioned));
    grid->addWidget(useAsCaption, 1, 1);
    auto* buttons = new QVX_QT_Ok(&dialog, QVX_QT_Ok::ok | QVX_QT_Ok::cancel, "ok_cancel");
    QObject::connect(buttons->cmdOk(), &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(buttons->cmdCancel(), &QPushButton::clicked, &dialog, &QDialog::reject);
    grid->addWidget(buttons, 2, 0, 1, 2);
    dialog.move(RpqTree::dialogPosition(tree_, tree_.currentIndex(), dialog));
    if (prompts_.run(dialog) != QDialog::Accepted || caption->text().isEmpty()) return false;
    entry.setDisplayText(caption->text());
    // Remembered so that the tree signal below is sent only when the box really changed the flag;
    // a new caption text alone does not send it.
    const unsigned before = entry.flags;
    if (useAsCaption->isChecked())
        entry.flags |= RpqFlag::captioned;
    else
        entry.flags &= ~RpqFlag::captioned;
    if (entry.flags != before) emit tree_.signalTreeChanged(entry.module(), entry.module());
    return true;
}

void EntryCommands::insertGraphic() {
    RpqNode* entry = current();
    auto* model = qobject_cast<RpqModel*>(tree_.model());
    QString path;
    // The file picker stands last in the condition, so it does not open when there is no entry or
    // model to take the picture.
    if (!entry || !model || !prompts_.pickPictureFile(&tree_, path, true)) return;
    // Only a file of its own, opened once: loading a named pipe would wait for a writer forever.
    QVX_QT_PictureRefusal refusal = QVX_QT_PictureRefusal::none;
    const QImage image = qvx_qt_readPictureFile(path, qvx_qt_largestReportPicturePixels, &refusal);
    // Tested before the null image, so that an oversized picture gets its own message and not the
    // one for an unreadable file.
    if (refusal == QVX_QT_PictureRefusal::tooLarge) {
        prompts_.error(messageParent(), Texts::tr("Error: The picture \"%1\" claims more than %2 million pixels.")
                                            .arg(path)
                                            .arg(qvx_qt_largestReportPicturePixels / 1'000'000));
        return;
    }
    if (image.isNull()) {
        prompts_.error(messageParent(), Texts::tr("Error: No picture could be read from \"%1\".").arg(path));
        return;
    }
    // The last argument is true for a picture that comes from a file; pasteImage passes false,
    // with a label in place of a file name.
    model->insertPicture(tree_.currentIndex(), keptPictureName(path), image, true);
}

void EntryCommands::saveGraphic() {
    RpqNode* entry = current();
    auto* model = qobject_cast<RpqModel*>(tree_.model());
    QString path;
    if (!entry || !model || !entry->image || !prompts_.pickPictureFile(&tree_, path, false)) return;
    // Checked before saving, because the save would replace the report with the picture.
    if (tree_.document() && tree_.document()->isReport(path)) {
        prompts_.error(messageParent(), PgrDoc::reportFileMessage(path));
        return;
    }
    // The entry counts as kept in a file only once the file holds it.
    if (!entry->image->save(path)) {
        prompts_.error(messageParent(), Texts::tr("Error: The picture could not be written to \"%1\".").arg(path));
        return;
    }
    // Exchanges the two origin flags in one step and leaves all other flags of the entry alone.
    entry->flags = (entry->flags & ~RpqFlag::fromClipboard) | RpqFlag::fromImageFile;
    // Only an entry without a name takes one from the saved file; a named one keeps its own. The
    // name is set whether or not the caption dialog was accepted, and dataChanged then tells the
    // views.
    if (entry->name.isEmpty()) {
        runCaptionDialog(*entry);
        entry->name = keptPictureName(path);
        const QModelIndex index = model->indexOf(entry);
        emit model->dataChanged(index, index);
    }
}

// The program's own graphic has precedence; only when the clipboard holds none is a plain picture
// tried. The own graphic arrives as the name of a file, along with its project and perhaps a
// supplement for the input file.
void EntryCommands::paste() {
    QString graphic, project, supplement;
    if (!RpqPasteFromClipboard(graphic, project, supplement)) {
        pasteImage();
        return;
    }
    PgrDoc* document = tree_.document();
    auto* model = qobject_cast<RpqModel*>(tree_.model());
    if (!document || !model) return;
    // The clipboard carries only the graphic's file name, and that file may be gone by the time of
    // pasting.
    if (graphic.isEmpty() || project.isEmpty() || !QFileInfo::exists(graphic)) {
        prompts_.error(messageParent(), Texts::tr("There are no Quorvex graphic data available in the clipboard."));
        return;
    }
    const QString datFile = document->datFileName();
    // The report's own project is derived from its name by extension: /jobs/a.dat gives
    // /jobs/a.qdb. A graphic from another project is inserted only after the user agrees.
    const QString ownProject = qvx_qt_changeExtension(datFile, QStringLiteral("qdb"), qvx_qt_as_written);
    if (!qvx_qt_compareFileName(ownProject, project, qvx_qt_as_written)) {
        const QString question = Texts::tr("Hint: You use two different projects.") + QStringLiteral("\n\n") +
                                 Texts::tr("Should the graphic from project \"%1\"\ninto project \"%2\"\nbe inserted?")
                                     .arg(project, document->getFileName());
        if (!prompts_.ask(messageParent(), Texts::tr("Insert Graphic to RPQ"), question))
            return;
    }
    const RpqModel::PastedGraphic pasted = model->appendPastedFile(graphic);
    if (pasted != RpqModel::PastedGraphic::appended) {
        const QString message = pastedGraphicError(pasted);
        if (!message.isEmpty()) prompts_.error(messageParent(), graphic + QStringLiteral("\n\n") + message);
        return;
    }
    // The pasted graphic was appended, so the last module is the one to open.
    if (!model->moduleList().empty()) tree_.expand(model->indexOf(model->moduleList().back()));
    // Comes last, so that the input file is not extended for a graphic that was declined or could
    // not be appended.
    if (!supplement.isEmpty()) appendSupplement(supplement);
}

// A clipboard without any picture ends here silently; only one that is too large is reported.
void EntryCommands::pasteImage() {
    auto* model = qobject_cast<RpqModel*>(tree_.model());
    if (!model || !current())
        return;
    QVX_QT_PictureRefusal refusal = QVX_QT_PictureRefusal::none;
    const QImage image = clipboardPicture(refusal);
    if (refusal == QVX_QT_PictureRefusal::tooLarge) {
        prompts_.error(messageParent(),
                       Texts::tr("Error: The picture on the clipboard claims more than %1 million pixels.")
                           .arg(qvx_qt_largestReportPicturePixels / 1'000'000));
        return;
    }
    if (!image.isNull())
        model->insertPicture(tree_.currentIndex(), Texts::tr("Image from Clipboard"), image, false);
}

// Asks up to two questions: whether to extend the input file and, only if it does not exist,
// whether to create it. Nothing is created here; the file comes into being when appendSupplement
// writes its list.
bool EntryCommands::confirmSupplement(const QString& datFile) {
    const QString question = Texts::tr("Hint:") + QLatin1Char('\n') +
                             Texts::tr(
                                 "The imported graphics should be available for a recalculation.\nTherefore it must "
                                 "be complemented in the input file.") +
                             QStringLiteral("\n\n") +
                             Texts::tr("File \"%1\" with the graphic data supplement?").arg(datFile);
    if (!prompts_.ask(messageParent(), Texts::tr("Append Data"), question))
        return false;
    if (QFileInfo::exists(datFile)) return true;
    return prompts_.ask(messageParent(), Texts::tr("Append Data"),
                        Texts::tr("\"%1\" does not exist.").arg(datFile) + QStringLiteral("\n\n") +
                            Texts::tr("Should be create a new file?"));
}

// True means that the file is refused and the user has already been told why. It uses the document
// without a null test, so callers must have one; paste() returns early without it.
bool EntryCommands::refusesReport(const QString& file) {
    PgrDoc* document = tree_.document();
    if (document->isReport(file)) {
        prompts_.error(messageParent(), PgrDoc::reportFileMessage(file));
        return true;
    }
    if (document->holdsAnyReport(file)) {
        prompts_.error(messageParent(), PgrDoc::otherReportFileMessage(file));
        return true;
    }
    return false;
}

void EntryCommands::appendSupplement(const QString& supplement) {
    PgrDoc* document = tree_.document();
    const QString datFile = document->datFileName();
    // The report check comes first, so that the user is not asked about a file that would be
    // refused anyway.
    if (refusesReport(datFile) || !confirmSupplement(datFile)) return;
    QVX_T_Liste list(datFile);
    // A file the user has just agreed to create starts empty; an existing one must be read whole first.
    if (QFileInfo::exists(datFile) && !document->readDatFile(&list, QString())) {
        prompts_.error(messageParent(), Texts::tr("Error while reading dat file.") + QStringLiteral("\n\n") +
                                            Texts::tr("Maybe the file \"%1\"\nis empty or not readable.").arg(datFile));
        return;
    }
    // An empty line parts the supplement from what the file already holds; in a new file it is the
    // first line.
    list.Append(QString());
    for (const QString& line : supplement.split(QLatin1Char('\n'))) list.Append(line);
    // Asked again about the file reached as it is written: another program may have put a link under the name.
    list.WriteTxtFile(nullptr, QString(), [this](const QString& reached) { return refusesReport(reached); });
}

#pragma once
// The user's own entries in the chapter tree: texts written in a dialog, pictures from image files or the
// clipboard, graphics of the suite pasted with their project and input data, and the captions of all of them.

#include <QString>

#include "qvx/qt/dialog.h"

class QCheckBox;
class QDialog;
class QModelIndex;
class QVX_QT_LineEdit;
class QVX_QT_TextEdit;
class RpqNode;
class RpqTree;

/// The questions, messages, file choices and dialogs of the entry commands; tests answer them in its place.
class EntryPrompts {
  public:
    virtual ~EntryPrompts() = default;
    /// A Yes/No question; true for Yes.
    virtual bool ask(QWidget* parent, const QString& caption, const QString& text);
    virtual void error(QWidget* parent, const QString& text);
    /// Asks for a picture file to open or to save (".png" when none is given); false when cancelled.
    virtual bool pickPictureFile(QWidget* parent, QString& name, bool open);
    /// Runs a dialog; its result code.
    virtual int run(QDialog& dialog);
};

/// The prompts that ask the user.
EntryPrompts& userPrompts();

/// "Input Text": the title and text of an inserted text.
class InputDlg : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// `current` is the entry named after "Insert after:".
    InputDlg(QWidget* parent, const QString& current);

    /// Sets the title and hides the "Insert after" box.
    void setTitle(const QString& title);
    void setText(const QString& text);
    /// Checks the "Insert after" box and keeps it so.
    void forceInsertAfter(bool on);
    QString title() const;
    QString text() const;
    bool insertAfter() const;

  public slots:
    /// Accepts unless the title is empty.
    void slotOk();

  private:
    QVX_QT_LineEdit* title_;
    QVX_QT_TextEdit* text_;
    QCheckBox* after_;
};

/// The commands on the current entry of a chapter tree over the report's model.
class EntryCommands {
  public:
    EntryCommands(RpqTree& tree, EntryPrompts& prompts = userPrompts());

    void insertText();
    void editText();
    void removeText();
    void editCaption();
    void insertGraphic();
    void saveGraphic();
    /// A graphic of the suite with its project and data supplement, else an image, from the clipboard.
    void paste();

    /// The name under which a chosen picture file is kept: its bare name in the report's folder, else its
    /// full path.
    QString keptPictureName(const QString& path) const;

  private:
    RpqNode* current() const;
    QString reportFolder() const;
    QWidget* messageParent() const;
    /// Runs the caption dialog; true when the caption was taken.
    bool runCaptionDialog(RpqNode& entry);
    void pasteImage();
    /// Whether `file` is a report, of the document or another, which no supplement may go into; says so where it is.
    bool refusesReport(const QString& file);
    void appendSupplement(const QString& supplement);
    bool confirmSupplement(const QString& datFile);

    RpqTree& tree_;
    EntryPrompts& prompts_;
};

#pragma once
// A modal dialog with a tree of sections at the left and their pages at the right. Captions are the tree's
// top-level entries and every section hangs under the caption added last; choosing a section shows its page,
// which sits in a scroll area of its own under a bold title and a rule. OK, Cancel and Help stand below;
// Cancel rejects the dialog, and OK and Help are left to the dialog built on this one. Options dialogs are
// tree dialogs whose sections the program's option collectors add.

#include <qvx/qt/dialog.h>

#include <QList>
#include <memory>

class QIcon;
class QPushButton;
class QTreeWidgetItem;
class QVX_QT_OptionWidget;
class QVX_QT_TreeWidget;

class QVX_QT_TreeDialog : public QVX_QT_Dialog {
    Q_OBJECT

  public:
    /// A null name gives "tree_dialog".
    explicit QVX_QT_TreeDialog(QWidget* parent = nullptr, const char* name = nullptr);
    ~QVX_QT_TreeDialog() override;

    /// A top-level entry in bold, under which the following sections go. True.
    bool addCaption(const QIcon& icon, const QString& text);
    bool addCaption(const QString& text);

    /// A section showing `page` under the current caption, its page put at `position` of the page stack
    /// (-1 or a position out of range appends). The title above the page is the page's window title, else
    /// `text`; the tree shows `text`. The page becomes a child of the dialog. A section added before any
    /// caption has no entry in the tree. True.
    bool addSection(const QString& text, QWidget* page, int position = -1);
    /// The same with the page's window title as the text.
    bool addSection(QWidget* page, int position = -1);
    /// One section showing the pages one below the other, each under its own window title, gathered in a
    /// QVX_QT_OptionGatheringWidget (the section's page widget). True.
    bool addSection(QList<QVX_QT_OptionWidget*> pages, const QString& text, int position = -1);

    /// Shows the page at `position` of the stack (-1 for 0), makes every section of that position the
    /// current tree entry and scrolls to it, and shows the dialog.
    void showSection(int position);
    /// The stack position that the current section was added at; -1 for a caption or no current entry.
    int getCurrentSectionId() const;
    /// The page widget of a section entry, null for a caption; for null, the page of the section shown. Null for a
    /// page deleted since it was added.
    QWidget* getDialogWidget(QTreeWidgetItem* item = nullptr) const;

    QVX_QT_TreeWidget* getDialogTree() const;
    QPushButton* getOkButton() const;
    QPushButton* getCancelButton() const;
    QPushButton* getHelpButton() const;

    /// Opens as large as the pages and the tree ask, within the room of the screen, unless the dialog was given a
    /// size before.
    void setVisible(bool visible) override;

  protected slots:
    /// Shows the page of a section entry; a caption or null changes nothing.
    void slotSectionChanged(QTreeWidgetItem* item);

  private:
    void lay_out();
    bool add_section(const QString& text, QWidget* scrolled, QWidget* page, int position);

    struct Private;
    std::unique_ptr<Private> d_;
};

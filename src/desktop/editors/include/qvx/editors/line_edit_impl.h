#pragma once

// The line edit inside the editors' text fields, with its hint and history popups and one optional button.

#include <QLineEdit>

#include <array>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

class QToolButton;
struct StructLineEdit;
struct StructLineEditDRALIXInput;

namespace qvx {
class ValueHistory;
}

namespace qvx::qt::detail {

class EditHintPopup;
class HistoryPopup;

/// A line edit that owns an edit-hint popup and a history popup, stacked under it while it has the focus, and
/// can carry one small tool button that rewrites its text. Flag bit 0 asks for the frameless look.
class LineEditImpl : public QLineEdit {
    Q_OBJECT

  public:
    /// `desc` and `input` are the typed-input description and binding of a field; they are not used here.
    LineEditImpl(QWidget* parent, unsigned int flags, StructLineEdit* desc = nullptr,
                 StructLineEditDRALIXInput* input = nullptr);

    /// Adds the button, which replaces the text by `fn(text)` when clicked; a null pixmap shows the built-in
    /// folder picture. Null, after an assertion, for an empty function or when a button is there already.
    /// A text the button or the history puts in is the user's edit: `textEdited` follows it, as after typing.
    QToolButton* addButton(const boost::function<QString(const QString&)>& fn, const QPixmap& pixmap);
    void setValueHistory(boost::shared_ptr<ValueHistory> history);

    /// Shows the hint under the field (when it has the focus); an empty one hides it.
    void setEditHint(const QString& hint);

    /// The parts of the field's style sheet, applied in this order, so that setting one keeps the others.
    enum class StylePart { Frame, ButtonRoom, TextColour };
    /// Replaces one part of the style sheet; an empty text removes it.
    void setStylePart(StylePart part, const QString& sheet);

    EditHintPopup* editHintPopup() const { return m_editHintPopup; }
    HistoryPopup* historyPopup() const { return m_historyPopup; }
    QToolButton* button() const { return m_btn1; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private slots:
    /// A picked history text becomes the text, and editing finishes.
    void onHistoryItemSelectionChanged(const QString& text);
    void onClicked1();

  private:
    void replaceAsEdited(const QString& text);

    HistoryPopup* m_historyPopup;
    EditHintPopup* m_editHintPopup;
    unsigned int m_flags;
    QToolButton* m_btn1 = nullptr;
    boost::function<QString(const QString&)> m_btnFn1;
    std::array<QString, 3> m_styleParts;
};

}  // namespace qvx::qt::detail

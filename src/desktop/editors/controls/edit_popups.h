#pragma once

// The two small windows under a line edit while it has the focus: the edit hint of the text being typed, and
// the texts entered before in fields of the same kind. They are stacked under the field and follow it.

#include <QPointer>
#include <QWidget>
#include <boost/shared_ptr.hpp>
#include <vector>

class QLabel;
class QListWidget;

namespace qvx {
class ValueHistory;
}

namespace qvx::qt::detail {

/// A frameless, slightly transparent tool window that shows while its owner has the focus and hides when
/// the focus goes elsewhere (but not when another window became active). It never takes the activation.
class PopupBase : public QWidget {
    Q_OBJECT

  public:
    explicit PopupBase(QWidget* owner);

  protected:
    /// `size` no wider and no taller than the screen of the owner: a long text would otherwise ask for a window
    /// larger than any screen, which the window system refuses to make.
    QSize withinScreen(QSize size) const;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

  private:
    QWidget* m_owner;
};

/// Shows the validator's hint for the text being typed.
class EditHintPopup : public PopupBase {
    Q_OBJECT

  public:
    explicit EditHintPopup(QWidget* owner);

    /// Shows the hint (when the owner has the focus) at its own size; an empty hint hides the popup.
    void setHint(const QString& hint);
    QString hint() const;
    QSize sizeHint() const override;

  private:
    QLabel* m_label;
};

/// Lists the texts of a value history, newest first, and reports a clicked one.
class HistoryPopup : public PopupBase {
    Q_OBJECT

  public:
    explicit HistoryPopup(QWidget* owner);

    void setValueHistory(boost::shared_ptr<ValueHistory> history);
    QSize sizeHint() const override;
    /// The list of texts shown.
    QListWidget* list() const { return m_list; }

  signals:
    void history_selected(QString text);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QListWidget* m_list;
    boost::shared_ptr<ValueHistory> m_valueHistory;
};

/// Keeps the popups of one owner stacked under its lower-left corner, in the order they were added, five
/// pixels apart; hidden ones keep their place. Where the screen ends under the owner before the stack does and
/// leaves more room over it, the stack goes upwards from the owner's upper-left corner instead, the first popup
/// nearest the owner. A popup that would reach past the owner's screen is moved back within it, over the field
/// or the popup beside it only where neither side has room. The stack follows the owner, the widgets it sits
/// in as one of them is moved (a window moved, a scroll area scrolled), and a popup that is shown or changes its
/// size.
class PopupGroup : public QObject {
    Q_OBJECT

  public:
    explicit PopupGroup(QWidget* owner);
    void add(QWidget* popup);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void reposition();
    void follow_ancestors();
    bool is_ancestor(const QObject* object) const;

    QWidget* m_owner;
    /// The owner's parent, its parent and so on up to the owner's window.
    std::vector<QPointer<QWidget>> m_ancestors;
    std::vector<QPointer<QWidget>> m_popups;
};

}  // namespace qvx::qt::detail

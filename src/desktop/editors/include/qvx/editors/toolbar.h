#pragma once

// A light tool bar of push buttons, labels and spacing for panels and table views.

#include <qvx/editors/layouters.h>

#include <QWidget>

#include <boost/function.hpp>
#include <exception>
#include <functional>
#include <map>
#include <string>

class QBoxLayout;
class QPushButton;

namespace qvx::qt {

/// A row (or column) of push buttons, labels and spacing gathered at the top left. Each button runs its
/// action when clicked and belongs to the enable groups of its mask. An action's std::exception is shown in a
/// warning box and leaves the tool bar usable. A button its caller deletes is forgotten.
class Toolbar : public QWidget {
    Q_OBJECT

  public:
    /// A row for `Horizontal`, a column for any other direction.
    Toolbar(QWidget* parent, ExpandDirection direction);
    ~Toolbar() override;

    /// A square button showing the icon, with the object name `name`.
    QPushButton* addButtonWithIcon(const std::string& name, const QPixmap& icon, const QString& toolTip,
                                   boost::function<void()> action, unsigned mask);
    /// The same as `addButtonWithIcon`.
    QPushButton* addButton(const std::string& name, const QPixmap& icon, const QString& toolTip,
                           boost::function<void()> action, unsigned mask);
    /// Icon and text; with an empty text the square icon button.
    QPushButton* addButtonWithIconAndText(const std::string& name, const QPixmap& icon, const QString& text,
                                          const QString& toolTip, boost::function<void()> action, unsigned mask);
    /// A text button as high as its size hint; a text of one character (a glyph) makes it square.
    QPushButton* addButtonWithText(const std::string& name, const QString& text, const QString& toolTip,
                                   boost::function<void()> action, unsigned mask);
    void addLabel(const QString& text, const QString& toolTip);
    void addSpacing(int size);
    void addStretch(int stretch);
    void addWidget(QWidget* widget);

    /// Enables or disables every button whose mask shares a bit with `mask`.
    void setButtonsEnabled(bool enabled, unsigned mask);
    /// Deletes every button; labels, spacing and widgets stay.
    void clear();

    /// The warning box in which a button's std::exception is shown, for other commands of the same views.
    static void showException(QWidget* parent, const std::exception& error);
    /// Runs `command`, given by the user through a button of `parent` or of a widget beside it. A std::exception it
    /// throws ends the command in the warning box of `showException`, and the program goes on; other exceptions
    /// pass through. A command that deleted `parent` has its box shown over the window `parent` was in, while that
    /// is left; the deletions asked for of the box's parent and the widgets around it wait until the box is
    /// answered. A command that told the application to quit before it failed has no box: its failure goes to
    /// standard error, and the program's exit code is EXIT_FAILURE. Answers whether the command ran to its end.
    static bool runCommand(QWidget* parent, const std::function<void()>& command);
    /// The same warning, shown once the event being handled is done, so that a click or key that met the error
    /// ends as usual; none is shown once `parent` has gone. For errors met where no box may open at once: while
    /// painting, or while a click changes the selection. The errors met for one window until its box shows share
    /// that box, each message once; one box is open at a time, the errors met meanwhile following in the next.
    /// A window closed while its box is open goes once the box is answered.
    static void showExceptionSoon(QWidget* parent, const std::exception& error);

  private slots:
    void onClicked();

  private:
    struct ToolbarButton {
        unsigned mask;
        QPushButton* button;
        boost::function<void()> action;
    };

    QPushButton* enter(QPushButton* button, const QString& toolTip, boost::function<void()> action, unsigned mask);

    QBoxLayout* boxLayout;
    std::map<QObject*, ToolbarButton> buttons;
};

}  // namespace qvx::qt

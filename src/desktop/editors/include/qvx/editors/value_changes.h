#pragma once

// What the multi-edit controls and the widgets of the programs share: a widget base with a change signal,
// a hook that runs a function on every change of an object, and the text shown for differing values.

#include <QObject>
#include <QString>
#include <QWidget>

#include <boost/function.hpp>

namespace qvx::qt {

/// A base for widgets that edit an optional value and announce every change with `valueChanged()`.
class OptionalMultiEditWidgetBase : public QWidget {
    Q_OBJECT

  public:
    explicit OptionalMultiEditWidgetBase(QWidget* parent);

  signals:
    void valueChanged();
};

/// Runs its handler whenever `source` emits a parameterless `valueChanged()`. It has no Qt parent: its
/// creator deletes it. A source without that signal never calls it; after the source is destroyed it is
/// simply never called again.
class OnValueChangedHook : public QObject {
    Q_OBJECT

  public:
    OnValueChangedHook(QObject* source, boost::function<void()>&& handler);

  public slots:
    /// Calls the handler; an empty one does nothing. A std::exception the handler throws goes no further than
    /// here: the tool bar's warning box shows it over the source's window once the event being handled is done.
    /// The handler may delete this hook and close its window; the source and its window it may delete only later
    /// (`deleteLater`), as the source's own event may still be running.
    void onValueChanged();

  private:
    boost::function<void()> handler;
};

/// The translated "*VARIES*" that a control shows when the selected objects hold different values; asked
/// anew on every call, so it follows the language.
QString getVariesString();

}  // namespace qvx::qt

#include "qvx/editors/value_changes.h"

#include <qvx/qt/formatting.h>

#include <QPointer>
#include <exception>

#include "qvx/editors/toolbar.h"

namespace qvx::qt {

OptionalMultiEditWidgetBase::OptionalMultiEditWidgetBase(QWidget* parent) : QWidget(parent) {}

OnValueChangedHook::OnValueChangedHook(QObject* source, boost::function<void()>&& handler)
    : handler(std::move(handler)) {
    // A source without the signal is left unconnected on purpose.
    qvx_connect(source, SIGNAL(valueChanged()), this, SLOT(onValueChanged()));
}

// The change usually comes from a click or a key of the user: a handler that fails must not end the program
// from inside that event, so its failure is shown once the event is done. The handler may delete this hook, close
// the source's window or have either deleted later before it fails, so what is needed afterwards is taken before it
// runs.
void OnValueChangedHook::onValueChanged() {
    if (!handler) {
        return;
    }
    const boost::function<void()> call = handler;
    const auto* source = qobject_cast<QWidget*>(sender());
    const QPointer<QWidget> window(source != nullptr ? source->window() : nullptr);
    try {
        call();
    } catch (const std::exception& error) {
        // A window the handler closed goes before the warning shows, and would take it along: that warning has no
        // window of its own.
        Toolbar::showExceptionSoon(window != nullptr && window->isVisible() ? window.data() : nullptr, error);
    }
}

QString getVariesString() {
    return QObject::tr("*VARIES*");
}

}  // namespace qvx::qt

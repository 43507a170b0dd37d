// What the typed input library sets up when it is loaded.

#include "qvx/h/identifier_pool.h"
#include "qvx/h/line_edit.h"
#include "qvx/h/variable_scope_store.h"
#include "qvx/h/variables_widget.h"
#include "qvx/qt/translations.h"

namespace qvx::h {
namespace {

// Registers the library's catalogue, so that the program's one call to install its translators installs it.
const QVX_QT_InitTranslator catalogue("qvx_h_dll");

/// The names a typed field offers once "#" is typed: the variables and lists of its scope in the attached
/// database; none when they could not be read.
std::optional<QStringList> offeredVariableNames(int scope) {
    QStringList names;
    if (!qvx_h_getVariablesOnScope(scope, names, true))
        return std::nullopt;
    for (QString& name : names)
        name.prepend('#');
    return names;
}

const bool variable_names_offered = [] {
    QVX_H_LineEdit::setVariableServices(
        {offeredVariableNames, [](int scope, QWidget* parent) { qvx_h_editVariablesOnTheFly(scope, parent); }});
    return true;
}();

}  // namespace

int IdentifierPool::take() {
    if (released_.empty())
        return next_++;
    const int identifier = released_.back();
    released_.pop_back();
    return identifier;
}

void IdentifierPool::giveBack(int identifier) {
    released_.push_back(identifier);
}

IdentifierPool& identifierPool() {
    static IdentifierPool pool;
    return pool;
}

}  // namespace qvx::h

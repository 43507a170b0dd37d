#pragma once

// Editors described by hints: a small tree that names the editor and its settings, turned into a multi-edit
// control and three functions that set, mark and read its value. Programs may register editors of their own.

#include <qvx/property_tree/ptree.h>

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <string>

class QWidget;

namespace qvx::qt {

/// What `createEditorFromHints` made: the control and the functions that reach it without knowing its class.
/// It owns nothing; the functions must not be called after the widget is gone. A null widget (and three empty
/// functions) means that no editor was made.
struct EditorMetaData {
    QWidget* widget = nullptr;
    /// Shows a value as the common one.
    boost::function<void(const boost::any&)> setValueFn;
    /// Shows that the values differ.
    boost::function<void()> forceVariesFn;
    /// False, and the argument untouched, while the values differ or the field shows a text that its validator
    /// refuses; else the current value and true.
    boost::function<bool(boost::any&)> getValueFn;
};

using EditorMaker = boost::function<EditorMetaData(QWidget* parent, const property_tree::ptree& hints)>;

/// The editor the hints name, with `parent` as its Qt parent:
///
/// | "editor" | control | hints |
/// |---|---|---|
/// | a registered name | what its maker returns | the maker's |
/// | "lineedit" | a multi-edit line edit; "optional" adds a button that empties the field, whose empty text is then no value | "optional" bool; "validator.type" "" (wide text of 256 characters), "string" (UTF-8 text of "validator.max_length" characters, default 256), "double", "int", "distance" |
/// | "enumbox" | a multi-edit enum box | "equal_value_fn" AnyEqualFn and "values" NamedValueList, both required |
///
/// An empty or unknown name, or an unknown validator type, gives the empty record. A hint of another type
/// throws boost::bad_any_cast, a missing required one boost::property_tree::ptree_bad_path, before any widget
/// is made; what a maker throws passes through.
EditorMetaData createEditorFromHints(QWidget* parent, const property_tree::ptree& hints);

/// Makes `maker` answer for `name` in place of a built-in editor or an earlier maker. A maker may register or
/// unregister names, its own included, while it makes.
void registerEditor(const std::string& name, EditorMaker maker);
/// Forgets the name's maker; an unknown name changes nothing.
void unregisterEditor(const std::string& name);

}  // namespace qvx::qt

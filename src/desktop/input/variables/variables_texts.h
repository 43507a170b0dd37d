#pragma once
// The variable editors share the translation context of the embeddable widget.

#include <QCoreApplication>
#include <QString>

namespace qvx::h {

inline QString variablesText(const char* text, const char* disambiguation = nullptr) {
    return QCoreApplication::translate("QVX_H_VariablesWidget", text, disambiguation);
}

}  // namespace qvx::h

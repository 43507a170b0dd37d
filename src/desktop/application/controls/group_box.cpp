/*
 * Writes and restores the check mark of a group box together with the state of the controls
 * directly inside it, as one string of XML parts. The box's own part comes first, then those of
 * the children, and reading hands each child the whole text. Both ways select the children through
 * the same function, so a control that is written is also offered the text back.
 */
#include <qvx/qt/group_box.h>
#include <qvx/qt/xml_string.h>

#include <vector>

namespace {

// The direct children that keep their state with the box's.
std::vector<QVX_QT_StatefulControl*> collected_children(const QGroupBox& box) {
    // A nested group box answers ownedElsewhere and so drops out together with its contents, as
    // only direct children are looked at.
    std::vector<QVX_QT_StatefulControl*> controls;
    for (QObject* child : box.children()) {
        auto* control = child->isWidgetType() ? dynamic_cast<QVX_QT_StatefulControl*>(child) : nullptr;
        if (control != nullptr && control->stateKind() != QVX_QT_StatefulControl::StateKind::ownedElsewhere) {
            controls.push_back(control);
        }
    }
    return controls;
}

}  // namespace

QVX_QT_GroupBox::QVX_QT_GroupBox(const QString& title, QWidget* parent, const char* name) : QGroupBox(title, parent) {
    setObjectName(QString::fromUtf8(name));
}

QVX_QT_GroupBox::QVX_QT_GroupBox(QWidget* parent, const char* name) : QGroupBox(parent) {
    setObjectName(QString::fromUtf8(name));
}

QString QVX_QT_GroupBox::writeXMLstring() const {
    QString text;
    if (isCheckable()) {
        text = qvx_qt_writeXMLpart(isChecked() ? "1" : "0", partName(*this, "radio"));
    }
    for (const QVX_QT_StatefulControl* control : collected_children(*this)) {
        text += control->writeXMLstring();
    }
    return text;
}

void QVX_QT_GroupBox::readXMLstring(const QString& text) {
    if (isCheckable()) {
        // A stored "box" part comes before the "radio" part that the box writes.
        const QString box_part = partName(*this, "box");
        const bool has_box_part = !qvx_qt_readXMLpart(text, 0, box_part).isEmpty();
        const std::optional<int> checked = readNumberPart(text, has_box_part ? box_part : partName(*this, "radio"));
        // Without a number in the chosen part the box keeps its check mark; 0 clears it and other
        // numbers set it.
        if (checked) {
            setChecked(*checked != 0);
        }
    }
    for (QVX_QT_StatefulControl* control : collected_children(*this)) {
        control->readXMLstring(text);
    }
}

QVX_QT_StatefulControl::StateKind QVX_QT_GroupBox::stateKind() const {
    return StateKind::ownedElsewhere;
}

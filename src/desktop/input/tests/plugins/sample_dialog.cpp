/*
 * Builds two widgets and carries their values to and from the stored page. createContents() has to
 * make the widgets before the other three methods run, since those use the pointers without a
 * check.
 */
#include "sample_dialog.h"

#include <qvx/qt/check_box.h>
#include <qvx/qt/layouts.h>

#include "qvx/h/dialog_values.h"

namespace {

constexpr int length_kind = 1001;

}  // namespace

SampleDialog::SampleDialog(QVX_H_PluginParameter* parameter, bool help_wanted, bool calc_wanted, const QRect& geometry,
                           const QString& name)
    : QVX_H_Dialog(parameter, name, QStringLiteral("sample"), help_wanted, calc_wanted, geometry) {
    // The range 0 to 10 includes 9, so it is checkContents() that turns that value away.
    thickness_record_.kind = length_kind;
    thickness_record_.minVal = 0;
    thickness_record_.maxVal = 10;
    thickness_record_.bitctrl = 0;
}

QVX_H_Plugin::ReturnVal SampleDialog::createContents(QVX_QT_VBoxLayout* layout) {
    // Any other answer leaves both widget pointers null.
    if (contents_answer != QVX_H_Plugin::Accepted)
        return contents_answer;
    thickness = new QVX_H_LineEdit(this, &thickness_record_, "thickness");
    bearings = new QVX_QT_CheckBox(tr("with bearings"), this, "bearings");
    layout->addWidget(thickness);
    layout->addWidget(bearings);
    return QVX_H_Plugin::Accepted;
}

void SampleDialog::initContents() {
    QVX_H_ProjectDialogPage stored = page();
    // The keys have to match those in saveContents(), or saved values are not found again.
    qvx_h_readXMLstring(&stored, QStringLiteral("thickness"), thickness);
    qvx_h_readXMLstring(&stored, QStringLiteral("bearings"), bearings);
}

bool SampleDialog::checkContents() {
    // Text is compared, not numbers: " 9 " is refused, "9.0" passes.
    return thickness->text().trimmed() != QLatin1String("9");
}

void SampleDialog::saveContents() {
    ++saves;
    QVX_H_ProjectDialogPage stored = page();
    qvx_h_writeXMLstring(&stored, QStringLiteral("thickness"), thickness);
    qvx_h_writeXMLstring(&stored, QStringLiteral("bearings"), bearings);
}

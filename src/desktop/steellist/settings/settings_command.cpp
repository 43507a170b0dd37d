// The Settings command: the control dialog over the document's options, which on OK become the options of the
// document and of its language file, and the report is written again.

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "document/kolt_doc.h"
#include "plugin/ini_access.h"
#include "plugin/kolt_globals.h"
#include "settings/control_dialog.h"

namespace {

const QString optionsSection = QStringLiteral("Optionen/Options");

/// The presentation of a list from its radio buttons; none checked keeps it.
void takePresentation(const CSteuDlg& dialog, const int (&controls)[3], int& presentation) {
    for (int form = 1; form <= 3; ++form)
        if (dialog.field(controls[form - 1]) != 0) presentation = form;
}

/// One box stands for the millimetre switch of the bar lists and that of the mesh lists, one for both bending-list
/// extensions, and "3 fractional part" for decimals that may be neither 2 nor 3; each shows the value of the list that
/// printed last. Left as it showed, a box keeps the values it stands for, so that OK gives the lists that share the
/// language file their own values back.
void keepWhatBoxesLeftAsShownStandFor(const CSteuDlg& dialog, const KoltOptionBlock& before, KoltOptionBlock& o) {
    if (dialog.leftAsShown(1059))
        o.m_NachkommaStelle = before.m_NachkommaStelle;
    if (dialog.leftAsShown(1060)) {
        o.m_Millimeter = before.m_Millimeter;
        o.m_MillimeterStab = before.m_MillimeterStab;
        o.m_MillimeterMatte = before.m_MillimeterMatte;
    }
    if (dialog.leftAsShown(1065)) {
        o.m_BLZusatz = before.m_BLZusatz;
        o.m_BLZusatzStab = before.m_BLZusatzStab;
        o.m_BLZusatzMatte = before.m_BLZusatzMatte;
    }
}

void takeOptions(const CSteuDlg& dialog, CKoltDoc& document) {
    KoltOptionBlock& o = document.m_Options;
    const KoltOptionBlock before = o;
    KoltModuleOptions& module = koltModuleOptions();
    takePresentation(dialog, {1034, 1036, 1038}, o.m_DruckformStab);
    takePresentation(dialog, {1035, 1037, 1039}, o.m_DruckformMatte);
    const auto checked = [&](int control) { return dialog.field(control) != 0 ? 1 : 0; };
    const int bendingLists = std::abs(o.m_Biegeliste);
    // A bending list switched off keeps its bits, negated.
    o.m_Biegeliste = checked(1062) ? bendingLists : -bendingLists;
    o.m_DxfErzeugen = checked(1158);
    o.m_BewehrungsdatenBVBS = checked(1063);
    if (o.m_BewehrungsdatenBVBS) document.SetModifiedFlag();
    o.m_NachkommaStelle = checked(1059) ? 3 : 2;
    o.m_Millimeter = checked(1060);
    if (o.m_Schneideskizze != checked(1061)) o.m_RecomputeSketch = 1;
    o.m_Schneideskizze = checked(1061);
    o.m_BLZusatz = checked(1065);
    o.m_NeueSeiteML = checked(1067);
    o.m_Stahlliste = checked(1068);
    o.m_Mattenliste = checked(1069);
    module.g_MattenlisteSpeichern = checked(1071);
    module.g_StahllisteSpeichern = checked(1070);
    o.m_NeueSeiteGrafik = checked(1085);
    if (o.m_Inch) {
        o.m_Millimeter = 0;
        o.m_NachkommaStelle = 1;
    } else if (o.m_NachkommaStelle == 1) {
        o.m_NachkommaStelle = 2;
    }
    o.m_MillimeterStab = o.m_MillimeterMatte = o.m_Millimeter;
    o.m_BLZusatzStab = o.m_BLZusatzMatte = o.m_BLZusatz;
    keepWhatBoxesLeftAsShownStandFor(dialog, before, o);
}

/// The options the user changed in the dialog, back into the language file, and the DXF switch into the module INI.
/// A value left as the dialog showed it is not written: another copy of the program may have changed it in the file
/// meanwhile, and OK here would put the value back that this copy read before. An inch list prints one decimal and no
/// millimetres whatever the dialog says, so it leaves the decimals and millimetre switches of the file to the metric
/// lists that share it. A list may ask for BVBS records itself ("ECHO BVBS JA"), which the box then shows; left as it
/// showed, the box leaves the file's switch to the lists that do not ask.
void writeOptions(const CSteuDlg& dialog, const CKoltDoc& document) {
    const KoltOptionBlock& o = document.m_Options;
    const KoltModuleOptions& module = koltModuleOptions();
    const QString& file = document.m_strLanguageFile;
    const bool inch = o.m_Inch != 0;
    const auto changed = [&](std::initializer_list<int> controls) {
        return std::any_of(controls.begin(), controls.end(), [&](int control) { return !dialog.leftAsShown(control); });
    };
    const struct {
        const QString& section;
        const char* key;
        int value;
        bool changed;
        bool metricOnly = false;
    } values[] = {
        {o.m_SektionStab, "Millimeter", o.m_MillimeterStab, changed({1060}), true},
        {o.m_SektionMatte, "Millimeter", o.m_MillimeterMatte, changed({1060}), true},
        {optionsSection, "neueSeiteML/NewPageML", o.m_NeueSeiteML, changed({1067})},
        {optionsSection, "neueSeiteGrafik/NewPageGraphic", o.m_NeueSeiteGrafik, changed({1085})},
        {optionsSection, "BewehrungsdatenBVBS/ReinforcementBVBS", o.m_BewehrungsdatenBVBS, changed({1063})},
        {o.m_SektionStab, "BLZusatz/BLAdition", o.m_BLZusatzStab, changed({1065})},
        {o.m_SektionMatte, "BLZusatz/BLAdition", o.m_BLZusatzMatte, changed({1065})},
        {optionsSection, "NachkommaStelle/AfterDecimalPoint", o.m_NachkommaStelle, changed({1059}), true},
        {optionsSection, "DruckformStab/PrintShapeBar", o.m_DruckformStab, changed({1034, 1036, 1038})},
        {optionsSection, "DruckformMatte/PrintShapeMesh", o.m_DruckformMatte, changed({1035, 1037, 1039})},
        {optionsSection, "StahllisteSpeichern/SteelListSave", module.g_StahllisteSpeichern, changed({1070})},
        {optionsSection, "MattenlisteSpeichern/MeshListSave", module.g_MattenlisteSpeichern, changed({1071})},
    };
    for (const auto& value : values)
        if (value.changed && !(inch && value.metricOnly))
            writeIniString(value.section, QString::fromLatin1(value.key), QString::number(value.value), file);
    if (changed({1158}))
        writeIniString(QStringLiteral("DXF_Parameter"), QStringLiteral("DxfErzeugen/DxfCreate"),
                       QString::number(o.m_DxfErzeugen), QVX_KoltGlobals::instance()->moduleIni);
}

}  // namespace

void CKoltDoc::OnSettings() {
    // The module INI in use is the one the last list opened, or the summary command, found: this list's may lie in
    // its own folder.
    takeSettingsInForce();
    CSteuDlg dialog(*this);
    dialog.SetFieldsFromOptions();
    // A language switched in the dialog stays switched when it is cancelled.
    if (dialog.exec() != QDialog::Accepted) return;
    dialog.DoDataExchange(true);
    takeOptions(dialog, *this);
    writeOptions(dialog, *this);
    const KoltModuleOptions& module = koltModuleOptions();
    DeleteTempTextFiles((module.g_StahllisteSpeichern == 0 ? 1 : 0) | (module.g_MattenlisteSpeichern == 0 ? 2 : 0));
    m_Options.m_RebuildReport = 1;
    RebuildReport();
}

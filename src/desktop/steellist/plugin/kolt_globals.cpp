/*
 * Keeps the module's process-wide state: a settings object made on first use, the test mode that
 * gates tracing, and a version text callers set through a reference. The INI path must be in the
 * settings object before the test mode is adopted from it.
 */
#include "plugin/kolt_globals.h"

#include <new>

#include "plugin/ini_access.h"
#include "plugin/kolt_module_plugin.h"
#include "qvx/t/user_dialogs.h"
#include "reader/tokens.h"

namespace {

int testMode = 0;

}  // namespace

QVX_KoltGlobals* QVX_KoltGlobals::instance() {
    static QVX_KoltGlobals* globals = nullptr;
    if (!globals)
        globals = new (std::nothrow) QVX_KoltGlobals;
    return globals;
}

QVX_KoltGlobals::~QVX_KoltGlobals() = default;

QString QVX_KoltGlobals::getIniDirectory() const {
    // With no "/" the index is -1, so left(0) gives an empty text; "/a/KOLT.INI" gives "/a/".
    return moduleIni.left(moduleIni.lastIndexOf(QLatin1Char('/')) + 1);
}

int koltTestMode() {
    return testMode;
}

void setKoltTestMode(int mode) {
    testMode = mode;
}

void adoptIniTestMode() {
    // A mode already set wins over the file; while the key yields 0, each call reads it again.
    if (testMode == 0)
        testMode = getIniTestFlag();
}

void koltTrace(const QString& text) {
    // A trace names paths and texts behind its words, whose control characters show as blanks, as in every message.
    if (testMode == 1)
        qvx_t_userDialogs().message(kolt::controlsAsBlanks(text), QVX_T_UserDialogs::Ok);
}

QString underscoresToBlanks(QString text) {
    return text.replace(QLatin1Char('_'), QLatin1Char(' '));
}

QString& koltVersionText() {
    static QString text;
    return text;
}

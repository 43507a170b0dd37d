#include <qvx/t/constants.h>

#include <cstddef>

namespace {

// A 16-bit text ended by 0, made from a UTF-16 literal at compile time.
template <std::size_t length>
struct Text {
    unsigned short units[length];
    constexpr Text(const char16_t (&literal)[length]) : units() {
        for (std::size_t index = 0; index < length; ++index) units[index] = literal[index];
    }
};

constexpr Text kw_prog(u"PROG");
constexpr Text kw_ende(u"ENDE");
constexpr Text kw_end(u"END");
constexpr Text kw_kopf(u"KOPF");
constexpr Text kw_head(u"HEAD");
constexpr Text kw_sys(u"SYS");
constexpr Text kw_dos(u"DOS");
constexpr Text kw_apply(u"APPLY");
constexpr Text kw_include(u"#INCLUDE");
constexpr Text kw_block(u"$BLOCK");
constexpr Text kw_set(u"SET");
constexpr Text kw_beg(u"BEG");
constexpr Text kw_if(u"#IF");
constexpr Text kw_elseif(u"#ELSEIF");
constexpr Text kw_else(u"#ELSE");
constexpr Text kw_exit(u"#EXIT");
constexpr Text kw_endif(u"#ENDIF");
constexpr Text kw_define(u"#DEFINE");
constexpr Text kw_undef(u"#UNDEF");
constexpr Text kw_enddef(u"#ENDDEF");
constexpr Text kw_projekt(u"PROJEKT");
constexpr Text kw_project(u"PROJECT");
constexpr Text pgr_param(u"pgr:");
constexpr Text zpd_param(u"-zpd:");
constexpr Text settings(u"Settings");
constexpr Text zpd_task(u"! Quorvex Zapodel, Task:+%1 [%2]");
constexpr Text zpd_group(u"! Quorvex Zapodel, Group:+%1 [%2]");
constexpr Text blank(u"");
constexpr Text ext_project(u".quorvex");
constexpr Text ext_dat(u".dat");
constexpr Text ext_temp_vlm(u".vl#");
constexpr Text ext_sdb(u".sdb");
constexpr Text ext_pgr(u".pgr");
constexpr Text quorvex_def(u"quorvex.def");
constexpr Text quorvex(u"Quorvex");

}  // namespace

const qvx_t_text c_szKwProg = kw_prog.units;
const qvx_t_text c_szKwEnde = kw_ende.units;
const qvx_t_text c_szKwEnd = kw_end.units;
const qvx_t_text c_szKwKopf = kw_kopf.units;
const qvx_t_text c_szKwHead = kw_head.units;
const qvx_t_text c_szKwSys = kw_sys.units;
const qvx_t_text c_szKwDos = kw_dos.units;
const qvx_t_text c_szKwApply = kw_apply.units;
const qvx_t_text c_szKwInclude = kw_include.units;
const qvx_t_text c_szKwBlock = kw_block.units;
const qvx_t_text c_szKwSet = kw_set.units;
const qvx_t_text c_szKwBeg = kw_beg.units;
const qvx_t_text c_szKwIf = kw_if.units;
const qvx_t_text c_szKwElseif = kw_elseif.units;
const qvx_t_text c_szKwElse = kw_else.units;
const qvx_t_text c_szKwExit = kw_exit.units;
const qvx_t_text c_szKwEndif = kw_endif.units;
const qvx_t_text c_szKwDefine = kw_define.units;
const qvx_t_text c_szKwUndef = kw_undef.units;
const qvx_t_text c_szKwEnddef = kw_enddef.units;
const qvx_t_text c_szKwProjekt = kw_projekt.units;
const qvx_t_text c_szKwProject = kw_project.units;
const qvx_t_text c_szPgrParam = pgr_param.units;
const qvx_t_text c_szZPDParam = zpd_param.units;
const qvx_t_text c_szSettings = settings.units;
const qvx_t_text c_szZPDTask = zpd_task.units;
const qvx_t_text c_szZPDGroup = zpd_group.units;
const qvx_t_text c_szBlankStr = blank.units;
const qvx_t_text c_szExtProject = ext_project.units;
const qvx_t_text c_szExtDat = ext_dat.units;
const qvx_t_text c_szExtTempVlm = ext_temp_vlm.units;
const qvx_t_text c_szExtSdb = ext_sdb.units;
const qvx_t_text c_szExtPgr = ext_pgr.units;
const qvx_t_text c_szQuorvexDef = quorvex_def.units;
const qvx_t_text c_szQuorvex = quorvex.units;

#pragma once
// The keywords of the input language, the file extensions and the fixed texts that the desktop libraries
// share, as 16-bit texts ended by 0.

using qvx_t_text = const unsigned short*;

extern const qvx_t_text c_szKwProg;     ///< "PROG"
extern const qvx_t_text c_szKwEnde;     ///< "ENDE"
extern const qvx_t_text c_szKwEnd;      ///< "END"
extern const qvx_t_text c_szKwKopf;     ///< "KOPF"
extern const qvx_t_text c_szKwHead;     ///< "HEAD"
extern const qvx_t_text c_szKwSys;      ///< "SYS"
extern const qvx_t_text c_szKwDos;      ///< "DOS"
extern const qvx_t_text c_szKwApply;    ///< "APPLY"
extern const qvx_t_text c_szKwInclude;  ///< "#INCLUDE"
extern const qvx_t_text c_szKwBlock;    ///< "$BLOCK"
extern const qvx_t_text c_szKwSet;      ///< "SET"
extern const qvx_t_text c_szKwBeg;      ///< "BEG"
extern const qvx_t_text c_szKwIf;       ///< "#IF"
extern const qvx_t_text c_szKwElseif;   ///< "#ELSEIF"
extern const qvx_t_text c_szKwElse;     ///< "#ELSE"
extern const qvx_t_text c_szKwExit;     ///< "#EXIT"
extern const qvx_t_text c_szKwEndif;    ///< "#ENDIF"
extern const qvx_t_text c_szKwDefine;   ///< "#DEFINE"
extern const qvx_t_text c_szKwUndef;    ///< "#UNDEF"
extern const qvx_t_text c_szKwEnddef;   ///< "#ENDDEF"
extern const qvx_t_text c_szKwProjekt;  ///< "PROJEKT"
extern const qvx_t_text c_szKwProject;  ///< "PROJECT"
extern const qvx_t_text c_szPgrParam;   ///< "pgr:"
extern const qvx_t_text c_szZPDParam;   ///< "-zpd:"
extern const qvx_t_text c_szSettings;   ///< "Settings"
extern const qvx_t_text c_szZPDTask;    ///< "! Quorvex Zapodel, Task:+%1 [%2]"
extern const qvx_t_text c_szZPDGroup;   ///< "! Quorvex Zapodel, Group:+%1 [%2]"
extern const qvx_t_text c_szBlankStr;   ///< ""

extern const qvx_t_text c_szExtProject;  ///< ".quorvex", the project file
extern const qvx_t_text c_szExtDat;      ///< ".dat", an input file
extern const qvx_t_text c_szExtTempVlm;  ///< ".vl#"
extern const qvx_t_text c_szExtSdb;      ///< ".sdb"
extern const qvx_t_text c_szExtPgr;      ///< ".pgr", the settings of a report file

extern const qvx_t_text c_szQuorvexDef;  ///< "quorvex.def", the name of every defaults file
extern const qvx_t_text c_szQuorvex;     ///< "Quorvex", the section of a defaults file's leading lines

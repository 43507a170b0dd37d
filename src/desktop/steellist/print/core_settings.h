#pragma once
// The numbered settings and texts of the core library that the module reads and sets.

namespace kolt {

inline constexpr int linesPerPageSetting = 200;  ///< lines per page; `endlessPage` for one endless page
inline constexpr int freeLinesSetting = 201;     ///< lines still free on the page (read only)
inline constexpr int projectSetting = 203;
inline constexpr int charactersPerLineSetting = 206;
inline constexpr int reportUnitSetting = 210;   ///< the unit the report goes to while positive
inline constexpr int runningHeadSetting = 910;  ///< running head lines, held as texts from `firstRunningHeadText`
inline constexpr int versionSetting = 999;
inline constexpr int programNameSetting = 1000;  ///< 2 while a program text is set, 1 after
inline constexpr int nameTextsSetting = 1020;
inline constexpr int registeringSetting = 1032;  ///< 2 while the program tag is registered
inline constexpr int englishSetting = 1041;

inline constexpr int reportTitleText = 1000;
inline constexpr int programTagText = 1001;
inline constexpr int firstRunningHeadText = 2000;
inline constexpr int reportStartText = 3010;
inline constexpr int searchPathText = 9002;

inline constexpr int endlessPage = 9999;

/// The workstation unit of the report file.
inline constexpr int reportUnit = 2;

}  // namespace kolt

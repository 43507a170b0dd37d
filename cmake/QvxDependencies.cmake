# Every outside library comes from a Debian package named in scripts/packages.txt.
# Targets are found here once; a library links the imported targets it needs.

find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS
  log log_setup system filesystem thread program_options regex locale date_time chrono)
find_package(Qt5 5.15 REQUIRED COMPONENTS
  Core Gui Widgets Network PrintSupport Svg Xml Test OpenGL WebEngineWidgets LinguistTools)
find_package(GTest REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Poco REQUIRED COMPONENTS Foundation Data DataSQLite)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUAJIT REQUIRED IMPORTED_TARGET luajit)
pkg_check_modules(JSONCPP REQUIRED IMPORTED_TARGET jsoncpp)
pkg_check_modules(MUPARSER REQUIRED IMPORTED_TARGET muparser)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(pugixml REQUIRED)
find_package(RapidJSON REQUIRED)
find_package(Catch2 2 REQUIRED)

# Boost.Log is linked dynamically everywhere, so that one logger core serves the whole process.
set(Boost_USE_STATIC_LIBS OFF)
add_compile_definitions(BOOST_ALL_DYN_LINK BOOST_BIND_GLOBAL_PLACEHOLDERS)

# Headers that take long to parse and that many sources include (QvxTargets.cmake precompiles them). The
# standard library's list leaves out <iostream>, whose static initialiser would be added to every object.
set(QVX_PCH_STD
  <algorithm> <array> <atomic> <bit> <chrono> <cmath> <compare> <concepts> <cstddef> <cstdint> <cstdio>
  <cstdlib> <cstring> <exception> <filesystem> <functional> <initializer_list> <iomanip> <istream> <iterator>
  <limits> <list> <locale> <map> <memory> <numeric> <optional> <ostream> <ratio> <set> <span> <sstream>
  <stdexcept> <string> <string_view> <system_error> <tuple> <type_traits> <unordered_map> <utility> <variant>
  <vector>)
set(QVX_PCH_QT <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)
set(QVX_PCH_BOOST <boost/asio.hpp> <boost/log/trivial.hpp> <boost/filesystem.hpp>)
set(QVX_PCH_GTEST <gtest/gtest.h> <gmock/gmock.h>)

# The window manager's client list and activation requests (EWMH), for finding and raising program windows.
pkg_check_modules(XCB_EWMH REQUIRED IMPORTED_TARGET xcb xcb-ewmh)

# Pointer presses made up by tests, as a user's would arrive from another program's point of view.
pkg_check_modules(XCB_XTEST REQUIRED IMPORTED_TARGET xcb xcb-xtest)

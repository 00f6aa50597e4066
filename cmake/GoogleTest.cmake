# SPDX-License-Identifier: GPL-3.0-or-later
# GoogleTest: the installed package, or built from its Debian sources where
# the installed libraries do not fit the target (32-bit x86, Windows).
option(QIRELO_GTEST_FROM_SOURCE "Build GoogleTest from its sources" OFF)
set(QIRELO_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest sources, as libgtest-dev installs them")
if(QIRELO_GTEST_FROM_SOURCE)
  # Its own CMake file names the targets GTest::gtest and GTest::gtest_main.
  add_subdirectory(${QIRELO_GTEST_SOURCE_DIR} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

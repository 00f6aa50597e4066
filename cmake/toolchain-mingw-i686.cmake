# SPDX-License-Identifier: GPL-3.0-or-later
# Cross build for i686 Windows.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-toolchain.cmake)

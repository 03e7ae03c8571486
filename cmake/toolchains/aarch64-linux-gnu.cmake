# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# arm64 Linux with Debian's cross compiler (package g++-aarch64-linux-gnu), run under qemu-user.
set(TARVELIN_TRIPLE aarch64-linux-gnu)
set(TARVELIN_QEMU qemu-aarch64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)

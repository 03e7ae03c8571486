# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# i386 Linux with Debian's cross compiler (package g++-i686-linux-gnu), run under qemu-user.
set(TARVELIN_TRIPLE i686-linux-gnu)
set(TARVELIN_QEMU qemu-i386)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)

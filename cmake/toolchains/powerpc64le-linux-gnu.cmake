# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# ppc64el Linux with Debian's cross compiler (package g++-powerpc64le-linux-gnu), run under qemu-user.
set(TARVELIN_TRIPLE powerpc64le-linux-gnu)
set(TARVELIN_QEMU qemu-ppc64le)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# armhf Linux with Debian's cross compiler (package g++-arm-linux-gnueabihf), run under qemu-user.
set(TARVELIN_TRIPLE arm-linux-gnueabihf)
set(TARVELIN_QEMU qemu-arm)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)

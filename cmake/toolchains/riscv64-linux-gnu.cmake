# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# riscv64 Linux with Debian's cross compiler (package g++-riscv64-linux-gnu), run under qemu-user.
set(TARVELIN_TRIPLE riscv64-linux-gnu)
set(TARVELIN_QEMU qemu-riscv64)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)

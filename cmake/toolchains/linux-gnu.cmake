# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# Shared part of the Linux cross toolchains: Debian's cross compiler for TARVELIN_TRIPLE, its
# libraries under /usr/<triple>, and qemu-user to run what it builds (ctest goes through
# CMAKE_CROSSCOMPILING_EMULATOR). The including file sets TARVELIN_TRIPLE, TARVELIN_QEMU and
# CMAKE_SYSTEM_PROCESSOR.
#
# Programs are linked dynamically unless the project asks otherwise; qemu-user then needs the
# target's loader and libraries, from a folder given with -L.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TARVELIN_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TARVELIN_TRIPLE}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${TARVELIN_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No binfmt handler is needed: the emulator is named on every run.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TARVELIN_QEMU})

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# s390x Linux with Debian's cross compiler (package g++-s390x-linux-gnu), run under qemu-user.
set(TARVELIN_TRIPLE s390x-linux-gnu)
set(TARVELIN_QEMU qemu-s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)

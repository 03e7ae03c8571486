# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# The sanitizer flags for every target of the build: TARVELIN_SANITIZE adds AddressSanitizer and
# UndefinedBehaviorSanitizer; TARVELIN_FUZZ the same with libFuzzer's coverage (Clang only), where
# only the fuzz targets link libFuzzer's main.
if(TARVELIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TARVELIN_FUZZ needs Clang: configure with CXX=clang++-14")
    endif()
    if(TARVELIN_SANITIZE)
        message(FATAL_ERROR "TARVELIN_FUZZ brings its own sanitizers: leave TARVELIN_SANITIZE off")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
elseif(TARVELIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

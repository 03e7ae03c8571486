# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# Strict warnings for the project's own targets, as errors where the build asks for it
# (TARVELIN_WERROR).

function(tarvelin_warnings target)
    if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
        target_compile_options(${target} PRIVATE
            -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow
            -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual -Wdouble-promotion
            -Wnull-dereference -Wimplicit-fallthrough
            $<$<BOOL:${TARVELIN_WERROR}>:-Werror>)
    endif()
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        # Clang's -Wdouble-promotion also flags double to long double, which the calculation
        # does on purpose to carry its intermediate results at extended precision.
        target_compile_options(${target} PRIVATE -Wno-double-promotion)
    endif()
endfunction()

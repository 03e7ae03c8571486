# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# cmake -DPROGRAM=... [-DEMULATOR=a|b|c] [-DREFERENCE=...] -DOUTPUT=<prefix> -P this file
# Runs the consistency program of this build (through the emulator, if any) and, when a reference
# program is given, the reference one natively, and fails unless their lines are the same.
string(REPLACE "|" ";" emulator "${EMULATOR}")

function(run_program name)
    execute_process(COMMAND ${ARGN} OUTPUT_FILE ${OUTPUT}-${name}.txt RESULT_VARIABLE rc
                    ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "${name} program failed (${rc}): ${err}")
    endif()
endfunction()

run_program(target ${emulator} ${PROGRAM})
file(STRINGS ${OUTPUT}-target.txt lines)
list(LENGTH lines count)
if(count EQUAL 0)
    message(FATAL_ERROR "the program printed nothing")
endif()
if(NOT REFERENCE)
    message(STATUS "${count} lines; no reference to compare with")
    return()
endif()

run_program(reference ${REFERENCE})
# Wine's console may end lines with CR LF.
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files --ignore-eol
                    ${OUTPUT}-reference.txt ${OUTPUT}-target.txt RESULT_VARIABLE same)
if(same EQUAL 0)
    message(STATUS "${count} lines, all the same as the reference's")
    return()
endif()

file(STRINGS ${OUTPUT}-reference.txt expected)
list(LENGTH expected expected_count)
if(NOT count EQUAL expected_count)
    message(FATAL_ERROR "${count} lines, the reference printed ${expected_count}")
endif()
set(shown 0)
set(differing 0)
foreach(got want IN ZIP_LISTS lines expected)
    string(STRIP "${got}" got)
    if(NOT got STREQUAL want)
        math(EXPR differing "${differing} + 1")
        if(shown LESS 10)
            math(EXPR shown "${shown} + 1")
            string(APPEND report "\n  reference:  ${want}\n  this build: ${got}")
        endif()
    endif()
endforeach()
message(FATAL_ERROR "${differing} of ${count} lines differ from the reference's:${report}")

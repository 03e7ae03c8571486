# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# Run by CPack before it makes the installer or the zip from its staging folder: every file and
# folder there gets one time, SOURCE_DATE_EPOCH where the environment sets it, else that of the
# source's last commit (read now, not when the build was configured), so that the packages of
# the same files are the same, byte for byte, whenever the files were built. A source without
# git and without SOURCE_DATE_EPOCH keeps the files' own times. The zip stores the time as
# local time: it is made in UTC (plain_zip.cmake).
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch)
    find_program(git git)
    if(git)
        execute_process(COMMAND ${git} log -1 --format=%ct
            WORKING_DIRECTORY ${CPACK_TARVELIN_SOURCE_DIR} OUTPUT_VARIABLE epoch
            OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
endif()
if(NOT epoch MATCHES "^[0-9]+$")
    message(STATUS "No SOURCE_DATE_EPOCH and no git: the packages keep the files' own times")
    return()
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
execute_process(COMMAND touch -h -d @${epoch} ${entries} "${CPACK_TEMPORARY_DIRECTORY}"
    COMMAND_ERROR_IS_FATAL ANY)

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# Run by CPack once it has made its packages: the zip is made again, by Info-ZIP's zip, from the
# same staging folder. CPack's own zip stores each file's inode change time, which no one can
# set, so that no two builds give the same zip; this one holds the files in the order of their
# names, with their times (the last commit's, fixed_times.cmake) as UTC, and nothing else of the
# build machine (-X: no owners, no extra times).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.zip$")
        continue()
    endif()
    cmake_path(GET CPACK_TEMPORARY_DIRECTORY PARENT_PATH staging)
    cmake_path(GET CPACK_TEMPORARY_DIRECTORY FILENAME top)
    file(GLOB_RECURSE files RELATIVE ${staging} "${CPACK_TEMPORARY_DIRECTORY}/*")
    list(SORT files)
    file(REMOVE ${package})
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC zip -X -q -9 ${package} ${files}
        WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
endforeach()

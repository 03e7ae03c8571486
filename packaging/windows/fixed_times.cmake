# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# Run by CPack before it makes the installer or the zip from its staging folder: every file and
# folder there gets the time of the last commit (CPACK_TARVELIN_SOURCE_DATE_EPOCH), so that the
# packages of the same files are the same, byte for byte, whenever the files were built. The zip
# stores the time as local time: the Windows step makes it with TZ=UTC.
if(NOT CPACK_TARVELIN_SOURCE_DATE_EPOCH)
    return()
endif()
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
execute_process(COMMAND touch -h -d @${CPACK_TARVELIN_SOURCE_DATE_EPOCH} ${entries}
    "${CPACK_TEMPORARY_DIRECTORY}" COMMAND_ERROR_IS_FATAL ANY)

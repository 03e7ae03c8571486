# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# What a Windows installation holds, in one folder (Program Files\Tarvelin, or wherever the zip
# is unpacked):
#   tarvelin.exe   the program, Qt linked in
#   tarvelin.com   its console companion, which cmd and PowerShell find first for "tarvelin"
#   fonts\         Liberation Sans Narrow, which the program adds at start
#   licenses\      the licences of all of it, with README.txt saying which covers what
# and the installer and the zip CPack makes of it (included by packaging/CMakeLists.txt).

include(WindowsProgram) # the faces of Liberation Sans Narrow
install(TARGETS tarvelin tarvelin_console RUNTIME DESTINATION .)
set(narrow_faces ${TARVELIN_NARROW_FACES})
list(TRANSFORM narrow_faces PREPEND ${TARVELIN_NARROW_FONT_DIR}/)
install(FILES ${narrow_faces} DESTINATION fonts)

# ---- the licences ----

# Debian's copyright files, which hold or name every licence of their packages.
set(TARVELIN_NARROW_COPYRIGHT /usr/share/doc/fonts-liberation/copyright CACHE FILEPATH
    "The licence of Liberation Sans Narrow (Debian's fonts-liberation copyright file)")
set(TARVELIN_GPL2_TEXT /usr/share/common-licenses/GPL-2 CACHE FILEPATH
    "The GNU GPL 2, which that licence refers to")
set(TARVELIN_MINGW_COPYRIGHT /usr/share/doc/mingw-w64-common/copyright CACHE FILEPATH
    "The licences of the MinGW-w64 run-time linked into the program")
# windows-qt.sh puts Qt's licence texts and Debian's copyright file of qt6-base there.
set(qt_licences ${QT6_INSTALL_PREFIX}/licenses)
foreach(file IN ITEMS ${TARVELIN_NARROW_COPYRIGHT} ${TARVELIN_GPL2_TEXT}
        ${TARVELIN_MINGW_COPYRIGHT} ${qt_licences}/LGPL-3.0-only.txt
        ${qt_licences}/GPL-3.0-only.txt ${qt_licences}/debian-copyright)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "${file} is missing: the Windows packages must carry it (the Qt of "
            "scripts/windows-qt.sh has Qt's licences; fonts-liberation and mingw-w64-common the "
            "others)")
    endif()
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION licenses RENAME Tarvelin-MIT.txt)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSES/OFL-1.1.txt DESTINATION licenses
    RENAME LiberationSans-OFL-1.1.txt)
install(FILES ${TARVELIN_NARROW_COPYRIGHT} DESTINATION licenses
    RENAME LiberationSansNarrow-copyright.txt)
install(FILES ${TARVELIN_GPL2_TEXT} DESTINATION licenses RENAME GPL-2.0.txt)
install(FILES ${qt_licences}/LGPL-3.0-only.txt ${qt_licences}/GPL-3.0-only.txt
    DESTINATION licenses/Qt)
install(FILES ${qt_licences}/debian-copyright DESTINATION licenses/Qt RENAME Qt-copyright.txt)
install(FILES ${TARVELIN_MINGW_COPYRIGHT} DESTINATION licenses RENAME MinGW-w64-copyright.txt)
# Windows' own Notepad wants CR LF line ends.
file(READ ${CMAKE_CURRENT_LIST_DIR}/licenses.txt index)
string(REGEX REPLACE "^(#[^\n]*\n)+" "" index "${index}")
string(CONFIGURE "${index}" index @ONLY)
file(CONFIGURE OUTPUT windows/licenses-README.txt CONTENT "${index}" @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/windows/licenses-README.txt DESTINATION licenses
    RENAME README.txt)

# ---- the installer and the zip ----

set(CPACK_GENERATOR NSIS ZIP)
# The values below reach CPack as they are written here: quotes and backslashes included.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME tarvelin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${TARVELIN_PUBLISHER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME tarvelin-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tarvelin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tarvelin)
# The licence page of the installer; the licences of what the program carries are in licenses\.
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# A release build links the program stripped (window/CMakeLists.txt): the installer and the zip
# hold the very same file.
set(CPACK_STRIP_FILES OFF)

# Into Program Files, for every user of the machine, which asks for administrator rights once: a
# program there cannot be changed by what a user runs, and Apps & features lists it for everyone.
# Who has no such rights unpacks the zip anywhere. The installer is the project's own script,
# NSIS.template.in beside this file, in the user's language, upgrading an installed copy in place;
# CPack fills in the files, the version and the names below.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_NSIS_MUI_ICON ${TARVELIN_WINDOWS_ICON})
set(CPACK_NSIS_MUI_UNIICON ${TARVELIN_WINDOWS_ICON})
set(CPACK_NSIS_URL_INFO_ABOUT "${TARVELIN_HOME_URL}")
set(CPACK_NSIS_HELP_LINK "${TARVELIN_HOME_URL}")
# The same files give the same installer and zip: before either is made, every file of the
# staging folder gets the time of the last commit of the source (or SOURCE_DATE_EPOCH).
set(CPACK_TARVELIN_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/fixed_times.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/plain_zip.cmake)
include(CPack)

# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
# libnova ships no CMake package: look for its header and library directly.
# Provides Libnova_FOUND and the imported target Libnova::Libnova.
find_path(LIBNOVA_INCLUDE_DIR libnova/solar.h)
find_library(LIBNOVA_LIBRARY nova)
mark_as_advanced(LIBNOVA_INCLUDE_DIR LIBNOVA_LIBRARY)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Libnova REQUIRED_VARS LIBNOVA_LIBRARY LIBNOVA_INCLUDE_DIR
    REASON_FAILURE_MESSAGE "install the Debian package libnova-dev")

if(Libnova_FOUND AND NOT TARGET Libnova::Libnova)
    add_library(Libnova::Libnova UNKNOWN IMPORTED)
    set_target_properties(Libnova::Libnova PROPERTIES
        IMPORTED_LOCATION "${LIBNOVA_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${LIBNOVA_INCLUDE_DIR}")
endif()

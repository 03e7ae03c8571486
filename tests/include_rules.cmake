# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The layers' include rules, checked on the sources as they are (cmake -P):
# - solar/ includes no Qt header and nothing from outside solar/;
# - core/ includes Qt Core's headers only (no Qt Gui, no Qt Widgets) and, of the project's own,
#   only core/'s and the calculation's (<solar/...>).
# window/ may include all of these. Fails with one line for each include that breaks a rule.
#
# cmake -DSOURCE_DIR=<the sources> -DQT_CORE_INCLUDE_DIR=<Qt Core's header folder> -P <this file>
foreach(variable SOURCE_DIR QT_CORE_INCLUDE_DIR)
    if(NOT IS_DIRECTORY "${${variable}}")
        message(FATAL_ERROR "include rules: ${variable} is not a folder: '${${variable}}'")
    endif()
endforeach()

set(broken "")

# Adds to `broken` every include of the file that its layer may not make.
function(check_file layer file)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    file(RELATIVE_PATH shown "${SOURCE_DIR}" "${file}")
    get_filename_component(here "${file}" DIRECTORY)
    foreach(line IN LISTS lines)
        if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
            continue()
        endif()
        set(kind "${CMAKE_MATCH_1}")
        set(name "${CMAKE_MATCH_2}")
        set(included "<${name}>")
        if(kind STREQUAL "\"")
            set(included "\"${name}\"")
        endif()
        set(qt FALSE)
        if(name MATCHES "^Q[A-Za-z0-9_]*$" OR name MATCHES "^Qt[A-Za-z]*/" OR
           name MATCHES "^q[a-z0-9_]*\\.h$")
            set(qt TRUE)
        endif()
        set(why "")
        if(layer STREQUAL "solar")
            if(qt)
                set(why "the calculation includes no Qt")
            elseif(kind STREQUAL "\"" AND NOT EXISTS "${here}/${name}" AND
                   NOT EXISTS "${SOURCE_DIR}/solar/include/${name}")
                set(why "the calculation includes nothing from outside solar/")
            endif()
        elseif(layer STREQUAL "core")
            if(qt AND NOT name MATCHES "^QtCore/" AND NOT EXISTS "${QT_CORE_INCLUDE_DIR}/${name}")
                set(why "the core includes Qt Core only")
            elseif(kind STREQUAL "\"" AND NOT qt AND NOT EXISTS "${here}/${name}")
                set(why "the core includes only its own headers and <solar/...>")
            endif()
        endif()
        if(why)
            string(APPEND broken "${shown}: #include ${included}: ${why}\n")
        endif()
    endforeach()
    set(broken "${broken}" PARENT_SCOPE)
endfunction()

foreach(layer solar core)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${layer}/*.h" "${SOURCE_DIR}/${layer}/*.cpp")
    if(NOT sources)
        message(FATAL_ERROR "include rules: no sources under ${SOURCE_DIR}/${layer}")
    endif()
    foreach(file IN LISTS sources)
        check_file(${layer} "${file}")
    endforeach()
endforeach()

if(broken)
    message(FATAL_ERROR "include rules broken:\n${broken}")
endif()
message(STATUS "include rules: solar/ includes no Qt, core/ Qt Core only")

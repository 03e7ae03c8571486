# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# What a Windows build adds to a program of the window: the platforms of the static Qt, the
# resource Explorer reads (the icon, the version, the manifest) and Liberation Sans Narrow in a
# fonts folder beside the program, where platform_windows.cpp looks for it.

set(TARVELIN_NARROW_FONT_DIR /usr/share/fonts/truetype/liberation CACHE PATH
    "Where Liberation Sans Narrow (Debian package fonts-liberation) is taken from")
# The faces of Liberation Sans Narrow the window asks for: the time picker's and the calendar's.
set(TARVELIN_NARROW_FACES LiberationSansNarrow-Regular.ttf LiberationSansNarrow-Bold.ttf)
foreach(face IN LISTS TARVELIN_NARROW_FACES)
    if(NOT EXISTS ${TARVELIN_NARROW_FONT_DIR}/${face})
        message(FATAL_ERROR "${TARVELIN_NARROW_FONT_DIR}/${face} is missing: install the Debian "
            "package fonts-liberation, or give TARVELIN_NARROW_FONT_DIR")
    endif()
endforeach()

set(windows_packaging_dir ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows)
cmake_path(NORMAL_PATH windows_packaging_dir)

# Qt is linked statically, and its plugins with it: Qt's CMake files link the default platform,
# windows; the offscreen one, which --help-all and the widget tests use, is asked for.
function(tarvelin_link_windows_platforms target)
    qt_import_plugins(${target} INCLUDE Qt6::QOffscreenIntegrationPlugin)
endfunction()

# Copies the faces of Liberation Sans Narrow into the fonts folder beside the target's program
# whenever the target is built.
function(tarvelin_place_narrow_faces target)
    set(faces ${TARVELIN_NARROW_FACES})
    list(TRANSFORM faces PREPEND ${TARVELIN_NARROW_FONT_DIR}/)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/fonts
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${faces} $<TARGET_FILE_DIR:${target}>/fonts
        VERBATIM)
endfunction()

# The program's icon (sun-16, -32, -48 and -256 in one .ico, made at build time), its version and
# product name as Explorer shows them, and its manifest: per-monitor DPI awareness (version 2),
# Windows 10 and later, no elevation. The .ico's path is kept in TARVELIN_WINDOWS_ICON for the
# installer.
function(tarvelin_windows_resources target)
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    set(icons ${PROJECT_SOURCE_DIR}/window/icons)
    set(ico ${CMAKE_CURRENT_BINARY_DIR}/tarvelin.ico)
    add_custom_command(OUTPUT ${ico}
        COMMAND Python3::Interpreter ${windows_packaging_dir}/make_icon.py ${ico}
            ${icons}/sun-16.png ${icons}/sun-32.png ${icons}/sun-48.png ${icons}/sun-256.png
        DEPENDS ${windows_packaging_dir}/make_icon.py ${icons}/sun-16.png ${icons}/sun-32.png
            ${icons}/sun-48.png ${icons}/sun-256.png
        COMMENT "Making tarvelin.ico"
        VERBATIM)
    set(TARVELIN_WINDOWS_ICON ${ico} CACHE INTERNAL "The program's icon, for the installer")

    set(TARVELIN_RC_VERSION "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    string(REPLACE "," "." TARVELIN_RC_VERSION_DOTTED "${TARVELIN_RC_VERSION}")
    configure_file(${windows_packaging_dir}/tarvelin.manifest.in tarvelin.manifest @ONLY)
    configure_file(${windows_packaging_dir}/tarvelin.rc.in tarvelin.rc @ONLY)
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/tarvelin.rc)
    # The resource compiler does not tell what files the script names.
    set_source_files_properties(${rc} PROPERTIES
        OBJECT_DEPENDS "${ico};${CMAKE_CURRENT_BINARY_DIR}/tarvelin.manifest")
    target_sources(${target} PRIVATE ${rc})
endfunction()

# tarvelin.com beside tarvelin.exe: a console program without Qt that answers --help and
# --version in the console and starts tarvelin.exe for the rest (window/console_windows.cpp).
function(tarvelin_add_console_companion target)
    add_executable(${target}_console ${PROJECT_SOURCE_DIR}/window/console_windows.cpp)
    # Its import library, which MinGW writes for every program, apart from the window's.
    set_target_properties(${target}_console PROPERTIES OUTPUT_NAME ${target} SUFFIX .com
        IMPORT_SUFFIX .com.a)
    target_include_directories(${target}_console PRIVATE ${PROJECT_SOURCE_DIR}/window)
    target_compile_definitions(${target}_console PRIVATE TARVELIN_VERSION="${PROJECT_VERSION}")
    # The checked functions of _FORTIFY_SOURCE are in MinGW-w64's libssp.
    target_link_libraries(${target}_console PRIVATE shell32 ssp)
    target_link_options(${target}_console PRIVATE $<$<CONFIG:Release,MinSizeRel>:-s>)
    tarvelin_warnings(${target}_console)
endfunction()


# Resources compiled into the target without the files' times, which rcc's default format
# stores: two copies of the same source, checked out at different times, give the same program.
function(tarvelin_resources_without_times target)
    set_property(TARGET ${target} APPEND PROPERTY AUTORCC_OPTIONS --format-version 1)
endfunction()

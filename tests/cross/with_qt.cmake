# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The recalculation core and its suite, and on request the window and its widget tests, built
# with their own CMake files against the target's Qt unpacked in TARVELIN_QT_SYSROOT. Debian
# ships no static Qt: these programs are linked dynamically, and run with the emulator taking
# the target's loader and libraries from the sysroot.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-multiarch
    OUTPUT_VARIABLE multiarch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(sysroot_libs ${TARVELIN_QT_SYSROOT}/usr/lib/${multiarch} ${TARVELIN_QT_SYSROOT}/lib/${multiarch})

list(APPEND CMAKE_FIND_ROOT_PATH ${TARVELIN_QT_SYSROOT})
# moc, uic and rcc come from the host's Qt, of the same version.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
    OUTPUT_VARIABLE host_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(QT_HOST_PATH /usr CACHE PATH "The host's Qt, whose tools the build runs")
set(QT_HOST_PATH_CMAKE_DIR ${QT_HOST_PATH}/lib/${host_multiarch}/cmake CACHE PATH
    "The CMake files of the host's Qt")
if(TARVELIN_CROSS_WINDOW_TESTS)
    # The window finds xcb through pkg-config: the target's files, not the host's.
    set(ENV{PKG_CONFIG_LIBDIR}
        ${TARVELIN_QT_SYSROOT}/usr/lib/${multiarch}/pkgconfig:${TARVELIN_QT_SYSROOT}/usr/share/pkgconfig)
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${TARVELIN_QT_SYSROOT})
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Test)
else()
    find_package(Qt6 6.4 REQUIRED COMPONENTS Core)
endif()

# The libraries Qt's own libraries load (ICU, GLib...) are found beside them when linking.
list(TRANSFORM sysroot_libs PREPEND "-Wl,-rpath-link," OUTPUT_VARIABLE rpath_links)
set_property(TARGET Qt6::Core APPEND PROPERTY INTERFACE_LINK_OPTIONS ${rpath_links})
# The programs defined from here on run with the emulator looking in the sysroot for the files
# the target's loader opens. Qt checks for its plugin folder with faccessat, which qemu-user
# does not look up in the sysroot: the folder is given outright.
list(APPEND CMAKE_CROSSCOMPILING_EMULATOR -L ${TARVELIN_QT_SYSROOT}
    -E QT_PLUGIN_PATH=${TARVELIN_QT_SYSROOT}/usr/lib/${multiarch}/qt6/plugins)

add_subdirectory(${root}/core core)
add_subdirectory(${root}/tests/support tests/support)
add_subdirectory(${root}/tests/core tests/core)
if(TARVELIN_CROSS_WINDOW_TESTS)
    # The widgets and the window as the tests use them; the program itself is not built.
    add_subdirectory(${root}/window window EXCLUDE_FROM_ALL)
    add_subdirectory(${root}/tests/window tests/window)
endif()

# Build time: the core's tests unoptimised, and its tests and its library each as one source
# file, so that Qt's and GoogleTest's headers are parsed once. A file that shares a name at
# namespace scope with another of its folder stays apart (SKIP_UNITY_BUILD_INCLUSION).
target_compile_options(core_tests PRIVATE -O0)
set_target_properties(core_tests tarvelin_core PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
set_source_files_properties(${root}/tests/core/whole_number_test.cpp
    TARGET_DIRECTORY core_tests PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)

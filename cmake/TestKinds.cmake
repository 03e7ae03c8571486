# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# Every test carries a label naming its kind, which says what it needs to run, so that
# `ctest -L <kind>` picks the tests a machine can run (docs/architecture.md, "Working on
# Tarvelin"):
#   unit        nothing but the build
#   widget      the widgets on Qt's offscreen platform: no display
#   e2e         the real program in a private X server or weston, with D-Bus and AT-SPI
#   package     the packaging tools (lintian, appstreamcli, reuse...)
#   fresh-root  root (or sudo) and the Debian mirror
#   cross       the cross compilers and qemu-user, or Wine for the MinGW build
#   windows     the Windows build under Wine
#   fuzz        a Clang build with libFuzzer
# The test every_test_has_a_kind fails when a test of the build has none of them.
#
# The tests also run with the C library's locales that the build makes (TARVELIN_TEST_LOCPATH),
# never with the system's: a test that sets LANG or LC_ALL finds the same locale on every machine,
# and the machine's configuration is left as it is.
include_guard(GLOBAL)

set(TARVELIN_TEST_KINDS unit widget e2e package fresh-root cross windows fuzz)

# The locales the tests run under: Polish (the decimal comma), U.S. English, and those of the time
# picker's tests (German, and the Arabic, Persian and Hindi digits); C.UTF-8 too, which is a
# folder of the system's beside its archive, and which glibc no longer finds once LOCPATH is set.
set(TARVELIN_TEST_LOCALES C pl_PL en_US de_DE ar_EG fa_IR hi_IN)
set(TARVELIN_TEST_LOCPATH ${CMAKE_BINARY_DIR}/locales)

# Makes the locales into TARVELIN_TEST_LOCPATH at build time, from the sources of Debian's
# locales package, with the build's other targets. Called once, in the top folder of the build,
# before its tests (the target is then no folder's of the tests, which list their own targets).
function(tarvelin_make_test_locales)
    set_property(GLOBAL PROPERTY tarvelin_test_locales_made TRUE)
    find_program(TARVELIN_LOCALEDEF localedef REQUIRED)
    set(sources /usr/share/i18n/locales)
    set(outputs)
    foreach(locale ${TARVELIN_TEST_LOCALES})
        if(NOT EXISTS ${sources}/${locale})
            message(FATAL_ERROR "No source of the locale ${locale} in ${sources}: "
                "scripts/install-deps.sh installs the locales package")
        endif()
        set(folder ${TARVELIN_TEST_LOCPATH}/${locale}.UTF-8)
        add_custom_command(OUTPUT ${folder}/LC_CTYPE
            COMMAND ${CMAKE_COMMAND} -E make_directory ${TARVELIN_TEST_LOCPATH}
            COMMAND ${TARVELIN_LOCALEDEF} --no-archive -i ${locale} -f UTF-8 ${folder}
            DEPENDS ${sources}/${locale}
            COMMENT "Making the test locale ${locale}.UTF-8"
            VERBATIM)
        list(APPEND outputs ${folder}/LC_CTYPE)
    endforeach()
    add_custom_target(tarvelin_test_locales ALL DEPENDS ${outputs})
endfunction()

function(tarvelin_require_test_locales)
    get_property(made GLOBAL PROPERTY tarvelin_test_locales_made)
    if(NOT made)
        message(FATAL_ERROR "The tests run with the build's locales: call "
            "tarvelin_make_test_locales() before adding them, or set TARVELIN_NO_TEST_LOCALES")
    endif()
endfunction()

# tarvelin_test_kind(<kind or "kind;kind"> <test>...): labels the tests with their kind (a test
# that needs what two kinds need carries both) and gives them the build's locales. In a build
# whose every test runs elsewhere (for another processor, or for Windows under Wine)
# TARVELIN_TESTS_KIND names that kind, and it is every test's. A build whose tests set no locale
# sets TARVELIN_NO_TEST_LOCALES and makes none.
function(tarvelin_test_kind kinds)
    if(TARVELIN_TESTS_KIND)
        set(kinds ${TARVELIN_TESTS_KIND})
    endif()
    foreach(kind ${kinds})
        if(NOT kind IN_LIST TARVELIN_TEST_KINDS)
            message(FATAL_ERROR "${kind} is no kind of test (${TARVELIN_TEST_KINDS})")
        endif()
    endforeach()
    set_property(TEST ${ARGN} APPEND PROPERTY LABELS ${kinds})
    if(NOT TARVELIN_NO_TEST_LOCALES)
        tarvelin_require_test_locales()
        set_property(TEST ${ARGN} APPEND PROPERTY ENVIRONMENT LOCPATH=${TARVELIN_TEST_LOCPATH})
    endif()
endfunction()

# tarvelin_discover_tests(<target> <kind>): each GoogleTest test of the program a ctest test of
# its own, of that kind.
function(tarvelin_discover_tests target kind)
    if(TARVELIN_TESTS_KIND)
        set(kind ${TARVELIN_TESTS_KIND})
    endif()
    if(NOT kind IN_LIST TARVELIN_TEST_KINDS)
        message(FATAL_ERROR "${kind} is no kind of test (${TARVELIN_TEST_KINDS})")
    endif()
    tarvelin_require_test_locales()
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${kind} ENVIRONMENT LOCPATH=${TARVELIN_TEST_LOCPATH})
endfunction()

# The test that every test of this build carries a kind, and no label that is none.
function(tarvelin_add_test_kinds_check)
    string(REPLACE ";" "," kinds "${TARVELIN_TEST_KINDS}")
    add_test(NAME every_test_has_a_kind
        COMMAND ${CMAKE_COMMAND} -DCTEST=${CMAKE_CTEST_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -DKINDS=${kinds} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_test_kinds.cmake)
    set_tests_properties(every_test_has_a_kind PROPERTIES TIMEOUT 60)
    tarvelin_test_kind(unit every_test_has_a_kind)
endfunction()

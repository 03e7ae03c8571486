# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: Tarvelin contributors
#
# The check that every test carries its kind (cmake/check_test_kinds.cmake), given listings as
# ctest writes them: it passes only where each test has a kind and no label that is none.
#   cmake -DCHECK=<check_test_kinds.cmake> -DWORK=<folder> -P check_cases.cmake
cmake_minimum_required(VERSION 3.25)
set(kinds "unit,widget,e2e")

# A listing of one test with the given properties, the rest of ctest's fields left out.
function(listing_of file properties)
    file(WRITE ${file} "{\"kind\": \"ctestInfo\", \"version\": {\"major\": 1, \"minor\": 0},
  \"tests\": [
    {\"name\": \"labelled\", \"properties\": [{\"name\": \"LABELS\", \"value\": [\"unit\"]}]},
    {\"name\": \"probe\", \"properties\": [${properties}]}
  ]}")
endfunction()

# name | properties of the test "probe" | passes | a text the check's output holds
set(cases
    "one kind|{\"name\": \"LABELS\", \"value\": [\"widget\"]}|YES|2 tests, each with its kind"
    "two kinds|{\"name\": \"LABELS\", \"value\": [\"e2e\", \"unit\"]}|YES|each with its kind"
    "no property|{\"name\": \"TIMEOUT\", \"value\": 60}|NO|probe: no kind"
    "no properties at all||NO|probe: no kind"
    "no label in the list|{\"name\": \"LABELS\", \"value\": []}|NO|probe: no kind"
    "misspelt|{\"name\": \"LABELS\", \"value\": [\"widgets\"]}|NO|probe: the label widgets"
    "and a stray label|{\"name\": \"LABELS\", \"value\": [\"unit\", \"slow\"]}|NO|label slow is")

set(failures)
set(index 0)
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" fields "${case}")
    list(GET fields 0 name)
    list(GET fields 1 properties)
    list(GET fields 2 passes)
    list(GET fields 3 expected)
    math(EXPR index "${index} + 1")
    set(file ${WORK}/listing-${index}.json)
    listing_of(${file} "${properties}")
    execute_process(COMMAND ${CMAKE_COMMAND} -DLISTING=${file} -DKINDS=${kinds} -P ${CHECK}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(passes AND NOT status EQUAL 0)
        list(APPEND failures "${name}: failed, though every test has its kind:\n${output}")
    elseif(NOT passes AND status EQUAL 0)
        list(APPEND failures "${name}: passed:\n${output}")
    endif()
    string(FIND "${output}" "${expected}" found)
    if(found EQUAL -1)
        list(APPEND failures "${name}: no \"${expected}\" in:\n${output}")
    endif()
endforeach()
if(failures)
    list(JOIN failures "\n" failures)
    message(FATAL_ERROR "${failures}")
endif()

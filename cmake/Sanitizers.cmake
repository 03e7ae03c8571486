# AddressSanitizer and UndefinedBehaviorSanitizer for every target of the build.
option(TARVELIN_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(TARVELIN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer (Clang only): every object is
# instrumented for coverage; only the fuzz targets link libFuzzer's main.
option(TARVELIN_FUZZ "Build the fuzz targets with libFuzzer (Clang), and nothing else" OFF)

if(TARVELIN_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "TARVELIN_FUZZ needs Clang: configure with CXX=clang++-14")
    endif()
    if(TARVELIN_SANITIZE)
        message(FATAL_ERROR "TARVELIN_FUZZ brings its own sanitizers: leave TARVELIN_SANITIZE off")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

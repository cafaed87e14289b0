# Warnings are errors in our own code only; third-party headers come in as SYSTEM includes.
function(gp_set_warnings target)
    target_compile_options(${target} PRIVATE
        -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
        -Wcast-align -Wimplicit-fallthrough -Werror)
    # The browser's compiler is clang, which has no -Wshadow=local; the desktop build checks shadowing.
    if(EMSCRIPTEN)
        get_target_property(options ${target} COMPILE_OPTIONS)
        list(REMOVE_ITEM options -Wshadow=local)
        list(APPEND options -Wno-unused-private-field -Wno-deprecated-experimental-coroutine)
        set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
    endif()
    # GCC 12 reports false -Wrestrict errors inside libstdc++'s string concatenation at -O3 (GCC bug 105329).
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
endfunction()

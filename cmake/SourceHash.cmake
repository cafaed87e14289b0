# cmake -DOUTPUT=file.h -DNAME=MACRO -DSOURCES="a;b;c" -P SourceHash.cmake
# Writes `#define MACRO "sha256"`, the hash of the sources' bytes and of the compiler settings passed in EXTRA,
# and leaves the header untouched when the hash is the same (so nothing rebuilds for nothing). Each source
# counts by its name, not by where the tree is: two checkouts of the same code share what they cached.
set(text "${EXTRA}")
foreach(source IN LISTS SOURCES)
    file(READ "${source}" bytes HEX)
    get_filename_component(name "${source}" NAME)
    string(APPEND text "${name}:${bytes}")
endforeach()
string(SHA256 hash "${text}")
set(header "// Made by the build: the hash of the code that makes this kind of cached data.\n#pragma once\n#define ${NAME} \"${hash}\"\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
    if(old STREQUAL header)
        return()
    endif()
endif()
file(WRITE "${OUTPUT}" "${header}")

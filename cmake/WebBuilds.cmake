# Writes OUT/gingerpaw-builds.json, the builds of the game that lie in OUT, for the page to pick from:
# cmake -DOUT=build/web -P cmake/WebBuilds.cmake (run after each browser build links).
set(single false)
set(threads false)
if(EXISTS "${OUT}/gingerpaw.js" AND EXISTS "${OUT}/gingerpaw.wasm")
    set(single true)
endif()
if(EXISTS "${OUT}/gingerpaw-mt.js" AND EXISTS "${OUT}/gingerpaw-mt.wasm")
    set(threads true)
endif()
file(WRITE "${OUT}/gingerpaw-builds.json" "{ \"single\": ${single}, \"threads\": ${threads} }\n")

# The fixed benchmark levels as a library: bench_scenarios measures them, tests/scenarios checks what they do.
include_guard(GLOBAL)
set(_scenarios_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(gp_scenarios STATIC
    ${_scenarios_dir}/AgentsScenario.cpp
    ${_scenarios_dir}/BoxesScenario.cpp
    ${_scenarios_dir}/HouseLayout.cpp
    ${_scenarios_dir}/HouseScenario.cpp
    ${_scenarios_dir}/Level.cpp
    ${_scenarios_dir}/NavLevel.cpp
    ${_scenarios_dir}/PathWalker.cpp
    ${_scenarios_dir}/RayFan.cpp
    ${_scenarios_dir}/RaysScenario.cpp
    ${_scenarios_dir}/ScenarioRunner.cpp
    ${_scenarios_dir}/Scenarios.cpp
    ${_scenarios_dir}/SquareWalker.cpp
)
# Only the engine modules the levels use: no window, renderer or sound device in the measured process.
target_link_libraries(gp_scenarios PUBLIC engine engine_physics engine_nav)
gp_set_warnings(gp_scenarios)

# Which sources and libraries make each program, for the web edition and for the tests that run a
# program over the GL 1.1 layer: its entry file and the pieces of its build. This is the one place
# to repoint when the entry files change; everything else names programs only.
set(KENDO_WEB_PROGRAMS kendo_scene kendo_plain kendo_poser)

set(KENDO_WEB_kendo_scene_ENTRY ${CMAKE_CURRENT_LIST_DIR}/../src/shell/scene_main.cpp)
set(KENDO_WEB_kendo_scene_BUILD scene)
set(KENDO_WEB_kendo_plain_ENTRY ${CMAKE_CURRENT_LIST_DIR}/../src/shell/untextured_main.cpp)
set(KENDO_WEB_kendo_plain_BUILD plain)
set(KENDO_WEB_kendo_poser_ENTRY ${CMAKE_CURRENT_LIST_DIR}/../src/shell/untextured_main.cpp)
set(KENDO_WEB_kendo_poser_BUILD poser)

# kendo_program_libraries(TARGET PROGRAM): TARGET links the libraries of PROGRAM's build.
function(kendo_program_libraries target program)
  kendo_link_build(${target} ${KENDO_WEB_${program}_BUILD})
endfunction()

# kendo_program_parts(TARGET PROGRAM): TARGET gets PROGRAM's entry file and those libraries.
function(kendo_program_parts target program)
  target_sources(${target} PRIVATE ${KENDO_WEB_${program}_ENTRY})
  kendo_program_libraries(${target} ${program})
endfunction()

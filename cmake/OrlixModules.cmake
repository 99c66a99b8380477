# Engine-style modules: Public/ is the module's include root, Private/ its implementation.
# Each becomes one shared library named as the editor names its module binaries.

set(ORLIX_WARNINGS -Wall -Wextra -Werror -Wno-unused-parameter -Wno-missing-field-initializers)
# GCC 12 reports std::string concatenations as overlapping copies at -O2 and above (a known false positive).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND ORLIX_WARNINGS -Wno-restrict)
endif()

# Added for the plug-in's own modules: what the engine's clang tool chain also turns on for them.
set(ORLIX_PLUGIN_WARNINGS)
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(APPEND ORLIX_PLUGIN_WARNINGS -Wshadow)
endif()

function(orlix_module_sources OutVar Dir)
  file(GLOB_RECURSE Sources CONFIGURE_DEPENDS ${Dir}/Private/*.cpp ${Dir}/Public/*.cpp)
  set(${OutVar} ${Sources} PARENT_SCOPE)
endfunction()

# orlix_engine_module(Name [DIR folder] [DEPS module...] [LIBS library...]); the folder defaults to the current one.
function(orlix_engine_module Name)
  cmake_parse_arguments(ARG "" "DIR" "DEPS;LIBS" ${ARGN})
  set(Dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(Dir ${ARG_DIR})
  endif()
  orlix_module_sources(Sources ${Dir})
  add_library(${Name} SHARED ${Sources})
  string(TOUPPER ${Name} Upper)
  set_target_properties(${Name} PROPERTIES OUTPUT_NAME "UnrealEditor-${Name}")
  target_include_directories(${Name} PUBLIC ${Dir}/Public PRIVATE ${Dir}/Private)
  target_compile_definitions(${Name} PUBLIC ${Upper}_API=)
  target_compile_options(${Name} PRIVATE ${ORLIX_WARNINGS})
  target_link_libraries(${Name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_LIBS})
endfunction()

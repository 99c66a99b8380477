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

# The engine's build tool compiles a module's files together in unity files of about this many bytes of source each
# (its default), in path order; a file bigger than that stands alone.
set(ORLIX_UNITY_BYTES 393216)

# orlix_unity_batches(Target): the target's C++ files in unity files as the engine's build tool groups them. Files
# written by the build (reflection, generated tables) are compiled on their own.
function(orlix_unity_batches Target)
  get_target_property(Sources ${Target} SOURCES)
  get_target_property(SourceDir ${Target} SOURCE_DIR)
  set(Paths)
  foreach(Source ${Sources})
    get_filename_component(Path ${Source} ABSOLUTE BASE_DIR ${SourceDir})
    get_source_file_property(Generated ${Path} TARGET_DIRECTORY ${Target} GENERATED)
    if(Path MATCHES "\\.(cpp|cc|cxx)$" AND NOT Generated)
      list(APPEND Paths ${Path})
    endif()
  endforeach()
  list(SORT Paths)
  set(Batch 1)
  set(Bytes 0)
  foreach(Path ${Paths})
    file(SIZE ${Path} Size)
    math(EXPR Total "${Bytes} + ${Size}")
    if(Bytes GREATER 0 AND Total GREATER ORLIX_UNITY_BYTES)
      math(EXPR Batch "${Batch} + 1")
      set(Total ${Size})
    endif()
    set(Bytes ${Total})
    set_source_files_properties(${Path} TARGET_DIRECTORY ${Target} PROPERTIES UNITY_GROUP ${Target}.${Batch})
  endforeach()
  set_target_properties(${Target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# orlix_single_unity_check(Target): compiles every C++ file of the target as one file (syntax and semantics only),
# so that two file-local helpers of the same name fail here wherever the engine's build tool's batches may put them.
function(orlix_single_unity_check Target)
  get_target_property(Sources ${Target} SOURCES)
  get_target_property(SourceDir ${Target} SOURCE_DIR)
  set(Includes)
  set(Paths)
  foreach(Source ${Sources})
    get_filename_component(Path ${Source} ABSOLUTE BASE_DIR ${SourceDir})
    get_source_file_property(Generated ${Path} TARGET_DIRECTORY ${Target} GENERATED)
    if(Path MATCHES "\\.(cpp|cc|cxx)$" AND NOT Generated)
      list(APPEND Paths ${Path})
      string(APPEND Includes "#include \"${Path}\"\n")
    endif()
  endforeach()
  set(Check ${CMAKE_CURRENT_BINARY_DIR}/${Target}SingleUnity)
  file(CONFIGURE OUTPUT ${Check}.cpp CONTENT "${Includes}")
  string(TOUPPER "${CMAKE_BUILD_TYPE}" BuildType)
  separate_arguments(Flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${BuildType}}")
  set(Property "$<TARGET_PROPERTY:${Target},COMPILE_DEFINITIONS>")
  set(Definitions "$<$<BOOL:${Property}>:-D$<JOIN:${Property},;-D>>")
  # Without the compiler's own folders, as the build's compile lines leave them out.
  set(Property "$<FILTER:$<TARGET_PROPERTY:${Target},INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include$>")
  set(IncludeDirs "$<$<BOOL:${Property}>:-I$<JOIN:${Property},;-I>>")
  add_custom_command(OUTPUT ${Check}.stamp
    COMMAND ${CMAKE_CXX_COMPILER} ${Flags} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION} "${Definitions}" "${IncludeDirs}"
      "$<TARGET_PROPERTY:${Target},COMPILE_OPTIONS>" -fsyntax-only -MD -MT ${Check}.stamp -MF ${Check}.d ${Check}.cpp
    COMMAND ${CMAKE_COMMAND} -E touch ${Check}.stamp
    DEPENDS ${Check}.cpp ${Paths}
    DEPFILE ${Check}.d
    COMMENT "Compiling ${Target} as a single unity file"
    COMMAND_EXPAND_LISTS VERBATIM)
  add_custom_target(${Target}SingleUnity ALL DEPENDS ${Check}.stamp)
  # The files the module's build writes (reflection, tables) are there once the module is built.
  add_dependencies(${Target}SingleUnity ${Target})
endfunction()

function(orlix_module_sources OutVar Dir)
  file(GLOB_RECURSE Sources CONFIGURE_DEPENDS ${Dir}/Private/*.cpp ${Dir}/Public/*.cpp)
  set(${OutVar} ${Sources} PARENT_SCOPE)
endfunction()

# The editor's modules hide every symbol that does not carry an export macro, as the engine's build tool compiles
# them on the Mac: "<MODULE>_API" is DLLEXPORT inside the module and DLLIMPORT outside it, a class without it keeps
# its members to its own library (a "MinimalAPI" class exports only the members marked one by one), and inline
# functions stay in each library that calls them. Type information and virtual tables stay visible, as there.
# GCC cannot hide members while keeping type information and virtual tables visible, so its builds (the editor's
# release build with the default compiler) export everything; the clang builds are the ones that check exports.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(ORLIX_HIDDEN_SYMBOLS -fvisibility-ms-compat -fvisibility-inlines-hidden)
else()
  set(ORLIX_HIDDEN_SYMBOLS)
endif()

# orlix_engine_module(Name [PLUGIN] [DIR folder] [DEPS module...] [LIBS library...] [FUZZ_COVERAGE ALL | file...]); the
# folder defaults to the current one. A PLUGIN module (the plug-in's own) keeps its symbols visible, as the tests call
# its internals, and may not link anything the stand-in exports only for its own programs and tests
# (ORLIX_STANDIN_API): such a symbol is hidden to it, so a use fails to link as a use of anything the engine does not
# export would. In the fuzzing build (ORLIX_FUZZ_TARGETS) FUZZ_COVERAGE names what carries the fuzzer's coverage
# instrumentation: ALL for the plug-in's modules, else the files of a stand-in module that a fuzz target searches on
# its own (relative to the folder). The rest of the stand-in has none, so that its edges never make an input look new.
function(orlix_engine_module Name)
  cmake_parse_arguments(ARG "PLUGIN" "DIR" "DEPS;LIBS;FUZZ_COVERAGE" ${ARGN})
  set(Dir ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DIR)
    set(Dir ${ARG_DIR})
  endif()
  orlix_module_sources(Sources ${Dir})
  add_library(${Name} SHARED ${Sources})
  string(TOUPPER ${Name} Upper)
  set_target_properties(${Name} PROPERTIES OUTPUT_NAME "UnrealEditor-${Name}")
  target_include_directories(${Name} PUBLIC ${Dir}/Public PRIVATE ${Dir}/Private)
  # The stand-in's own helpers, which the engine lacks: on the include path of the modules and tests that use them,
  # outside Public/ so that no engine header list names them (scripts/check-build-deps.sh keeps Source/ off them).
  if(IS_DIRECTORY ${Dir}/StandIn)
    target_include_directories(${Name} PUBLIC ${Dir}/StandIn)
  endif()
  target_compile_definitions(${Name} PRIVATE ${Upper}_API=DLLEXPORT INTERFACE ${Upper}_API=DLLIMPORT)
  target_compile_options(${Name} PRIVATE ${ORLIX_WARNINGS})
  # A module links every symbol it uses from the modules it names (the sanitizers' runtimes come with the programs).
  if(NOT ORLIX_SANITIZE)
    target_link_options(${Name} PRIVATE -Wl,--no-undefined)
  endif()
  if(ARG_PLUGIN)
    target_compile_definitions(${Name} PRIVATE "ORLIX_STANDIN_API=__attribute__((visibility(\"hidden\")))")
  else()
    target_compile_options(${Name} PRIVATE ${ORLIX_HIDDEN_SYMBOLS})
  endif()
  # A module's dependencies load with it, as the engine loads the modules a module names before it: types in them are
  # looked up by name (catalogue sections, node text) without a symbol of theirs being called. Debian's GCC would
  # otherwise leave out a library that nothing calls into.
  target_link_options(${Name} PRIVATE -Wl,--no-as-needed)
  target_link_libraries(${Name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_LIBS})
  if(ORLIX_FUZZ_TARGETS AND ARG_FUZZ_COVERAGE STREQUAL "ALL")
    target_compile_options(${Name} PRIVATE -fsanitize=fuzzer-no-link)
  elseif(ORLIX_FUZZ_TARGETS AND ARG_FUZZ_COVERAGE)
    # A file with options of its own is compiled outside the module's unity files.
    list(TRANSFORM ARG_FUZZ_COVERAGE PREPEND ${Dir}/)
    set_source_files_properties(${ARG_FUZZ_COVERAGE} PROPERTIES COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
  endif()
  orlix_unity_batches(${Name})
endfunction()

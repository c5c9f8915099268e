# Build helpers shared by every component.

include("${CMAKE_CURRENT_LIST_DIR}/PalloraQmlTypes.cmake")
include("${CMAKE_CURRENT_LIST_DIR}/PalloraInstall.cmake")

# Writes <text> to <path> only when it differs, so a new configure run leaves the file's time alone and
# nothing that depends on it (resources, plugins, type information) is built again.
function(_pallora_write_if_changed path text)
    if(EXISTS "${path}")
        file(READ "${path}" old)
        if(old STREQUAL text)
            return()
        endif()
    endif()
    file(WRITE "${path}" "${text}")
endfunction()

# Writes the text of a module's qmldir into <out_var>: the module line, then the plugin lines (when
# given), a "<Type> <version> <File>.qml" line per QML file, the "depends" lines and any extra lines.
function(_pallora_qmldir_text out_var)
    cmake_parse_arguments(ARG "" "URI;PLUGIN;CLASSNAME;TYPEINFO;QML_VERSION" "QML_FILES;DEPENDS;QMLDIR_LINES" ${ARGN})
    set(text "module ${ARG_URI}\n")
    if(ARG_PLUGIN)
        string(APPEND text "plugin ${ARG_PLUGIN}\nclassname ${ARG_CLASSNAME}\n")
    endif()
    if(ARG_TYPEINFO)
        string(APPEND text "typeinfo ${ARG_TYPEINFO}\n")
    endif()
    if(NOT ARG_QML_VERSION)
        set(ARG_QML_VERSION 1.0)
    endif()
    foreach(file ${ARG_QML_FILES})
        get_filename_component(name "${file}" NAME)
        get_filename_component(type "${file}" NAME_WE)
        if(name MATCHES "\\.qml$" AND type MATCHES "^[A-Z]")
            string(APPEND text "${type} ${ARG_QML_VERSION} ${name}\n")
        endif()
    endforeach()
    foreach(dep ${ARG_DEPENDS})
        string(APPEND text "depends ${dep}\n")
    endforeach()
    foreach(line ${ARG_QMLDIR_LINES})
        string(APPEND text "${line}\n")
    endforeach()
    set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

# Writes <dir>/<name>.qrc holding the generated qmldir and the QML files beside it under <prefix>, and
# further files at their paths relative to BASE_DIR (default: the calling folder); returns its path.
function(_pallora_qmldir_qrc out_var dir name prefix qmldir_file)
    cmake_parse_arguments(ARG "" "BASE_DIR" "QML_FILES;FILES" ${ARGN})
    if(NOT ARG_BASE_DIR)
        set(ARG_BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    set(text "<RCC>\n  <qresource prefix=\"${prefix}\">\n    <file alias=\"qmldir\">${qmldir_file}</file>\n")
    foreach(file ${ARG_QML_FILES})
        get_filename_component(abs "${file}" ABSOLUTE)
        get_filename_component(alias "${file}" NAME)
        string(APPEND text "    <file alias=\"${alias}\">${abs}</file>\n")
    endforeach()
    foreach(file ${ARG_FILES})
        get_filename_component(abs "${file}" ABSOLUTE)
        file(RELATIVE_PATH alias "${ARG_BASE_DIR}" "${abs}")
        string(APPEND text "    <file alias=\"${alias}\">${abs}</file>\n")
    endforeach()
    string(APPEND text "  </qresource>\n</RCC>\n")
    _pallora_write_if_changed("${dir}/${name}.qrc" "${text}")
    set(${out_var} "${dir}/${name}.qrc" PARENT_SCOPE)
endfunction()

# pallora_add_qml_module(TARGET <plugin target> URI <dotted uri> CLASSNAME <plugin class>
#     SOURCES ... [LIBS ...] [VERSION <version>] [TYPEINFO_DEPENDS "<module> <version>" ...]
#     [RESOURCE_QMLDIR] [QML_FILES ...] [QML_VERSION <version>] [DEPENDS "<module> <version>" ...]
#     [QMLDIR_LINES ...])
# Builds a thin QML plugin into build/qml/<uri as path>/ and writes its qmldir there.
# RESOURCE_QMLDIR also compiles the same qmldir (and the QML files) into the plugin's resources under
# ":/qt-project.org/imports/<uri as path>/". QML_FILES are copied beside the plugin; each *.qml file
# whose name starts with a capital becomes a type of QML_VERSION (default 1.0).
# Both qmldirs name the type information file "plugins.qmltypes" (the one name Qt 5's qmllint reads; Qt
# Creator follows the "typeinfo" line), which the build writes beside the plugin with qmlplugindump each
# time the plugin links (see PalloraQmlTypes.cmake), importing the module at VERSION (default 1.0), a
# version the module registers. TYPEINFO_DEPENDS names further modules ("<module> <version>") that the
# plugin's own QML imports without a "depends" line: the dump loads them first, so a QML type of the
# plugin is described, not silently left out.
# The module installs into its folder under PALLORA_QML_INSTALL_DIR (see PalloraInstall.cmake).
function(pallora_add_qml_module)
    cmake_parse_arguments(ARG "RESOURCE_QMLDIR" "TARGET;URI;CLASSNAME;VERSION;QML_VERSION"
        "SOURCES;LIBS;QML_FILES;DEPENDS;QMLDIR_LINES;TYPEINFO_DEPENDS" ${ARGN})
    if(ARG_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "pallora_add_qml_module(${ARG_URI}): unknown arguments ${ARG_UNPARSED_ARGUMENTS}")
    endif()
    if(NOT ARG_VERSION)
        set(ARG_VERSION 1.0)
    endif()
    set(typeinfo plugins.qmltypes)
    string(REPLACE "." "/" uri_path "${ARG_URI}")
    set(out_dir "${PALLORA_QML_OUTPUT_DIR}/${uri_path}")

    set(qmldir_arguments URI ${ARG_URI} PLUGIN ${ARG_TARGET} CLASSNAME ${ARG_CLASSNAME}
        TYPEINFO "${typeinfo}" QML_VERSION "${ARG_QML_VERSION}" QML_FILES ${ARG_QML_FILES}
        DEPENDS ${ARG_DEPENDS} QMLDIR_LINES ${ARG_QMLDIR_LINES})
    _pallora_qmldir_text(qmldir_text ${qmldir_arguments})
    set(gen_dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_qmldir")
    _pallora_write_if_changed("${gen_dir}/qmldir" "${qmldir_text}")
    file(MAKE_DIRECTORY "${out_dir}")
    configure_file("${gen_dir}/qmldir" "${out_dir}/qmldir" COPYONLY)
    foreach(file ${ARG_QML_FILES})
        get_filename_component(name "${file}" NAME)
        configure_file("${file}" "${out_dir}/${name}" COPYONLY)
    endforeach()

    set(sources ${ARG_SOURCES})
    if(ARG_RESOURCE_QMLDIR)
        _pallora_qmldir_qrc(qrc "${gen_dir}" "${ARG_TARGET}_qmldir" "/qt-project.org/imports/${uri_path}"
            "${gen_dir}/qmldir" QML_FILES ${ARG_QML_FILES})
        list(APPEND sources "${qrc}")
    endif()

    add_library(${ARG_TARGET} MODULE ${sources})
    target_link_libraries(${ARG_TARGET} PRIVATE Qt5::Core Qt5::Qml ${ARG_LIBS})
    # The plugin's metadata names its module ("uri"), as Qt expects of a built-in QML plugin.
    set_target_properties(${ARG_TARGET} PROPERTIES
        PREFIX "lib"
        LIBRARY_OUTPUT_DIRECTORY "${out_dir}"
        AUTOMOC_MOC_OPTIONS "-Muri=${ARG_URI}")
    # Another module's type information dump finds this plugin by its URI.
    add_library(PalloraQml::${ARG_URI} ALIAS ${ARG_TARGET})
    _pallora_qml_typeinfo(${ARG_TARGET} ${ARG_URI} ${ARG_VERSION} "${out_dir}/${typeinfo}"
        DEPENDS ${ARG_DEPENDS} ${ARG_TYPEINFO_DEPENDS})

    set(installed_files "${out_dir}/qmldir" "${out_dir}/${typeinfo}")
    foreach(file ${ARG_QML_FILES})
        get_filename_component(name "${file}" NAME)
        list(APPEND installed_files "${out_dir}/${name}")
    endforeach()
    _pallora_install_qml_module(${ARG_TARGET} "${uri_path}" FILES ${installed_files})
endfunction()

# pallora_add_qml_resources(<target> URI <dotted uri> PREFIX <resource folder>
#     QML_FILES ... [QML_VERSION <version>] [DEPENDS ...] [QMLDIR_LINES ...] [FILES ... [BASE_DIR <dir>]])
# A QML-only module kept in <target>'s resources: generates its qmldir from the QML files and
# compiles it with them under PREFIX; FILES (images, scripts) keep their paths relative to BASE_DIR.
function(pallora_add_qml_resources target)
    cmake_parse_arguments(ARG "" "URI;PREFIX;QML_VERSION;BASE_DIR" "QML_FILES;DEPENDS;QMLDIR_LINES;FILES" ${ARGN})
    _pallora_qmldir_text(qmldir_text URI ${ARG_URI} QML_VERSION "${ARG_QML_VERSION}"
        QML_FILES ${ARG_QML_FILES} DEPENDS ${ARG_DEPENDS} QMLDIR_LINES ${ARG_QMLDIR_LINES})
    string(REPLACE "." "_" name "${ARG_URI}")
    set(gen_dir "${CMAKE_CURRENT_BINARY_DIR}/${name}_qmldir")
    _pallora_write_if_changed("${gen_dir}/qmldir" "${qmldir_text}")
    _pallora_qmldir_qrc(qrc "${gen_dir}" "${name}" "${ARG_PREFIX}" "${gen_dir}/qmldir"
        QML_FILES ${ARG_QML_FILES} FILES ${ARG_FILES} BASE_DIR "${ARG_BASE_DIR}")
    target_sources(${target} PRIVATE "${qrc}")
endfunction()

set(PALLORA_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "QT_QUICK_BACKEND=software"
    "QML2_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml"
    "QML_DISABLE_DISK_CACHE=1"
    "QTWEBENGINE_DISABLE_SANDBOX=1"
    "ASAN_OPTIONS=detect_leaks=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LC_ALL=C.UTF-8"
    # Read by tests/include/TestPaths.h.
    "PALLORA_BUILD_DIR=${CMAKE_BINARY_DIR}"
    "PALLORA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")

option(PALLORA_PRECOMPILED_HEADERS "Precompile the Qt headers every test includes" ON)
set(PALLORA_TEST_PCH_HEADERS <memory> <QDir> <QFile> <QJsonDocument> <QQmlComponent> <QQmlEngine>
    <QRegularExpression> <QSignalSpy> <QTemporaryDir> <QTest>)

# The X display number of the next window test. Each test gets one of its own: xvfb-run -a can hand
# one free number to two tests that start together. The sanitizer build counts from another base, so
# both passes may run at once.
# Xvfb's server options for window tests. -noreset: by default the server resets when its last client
# leaves, and a program a test starts just then cannot connect ("could not connect to display").
set(PALLORA_XVFB_SERVER_ARGS "-screen 0 1280x1024x24 -noreset")

# Another base (the environment's PALLORA_TEST_DISPLAY_BASE when CMake runs) keeps two checkouts' window
# tests apart on one machine. It is kept in the cache: the re-runs of CMake that the build starts by itself
# see no such environment, and must not fall back to the base every other checkout uses.
if(DEFINED ENV{PALLORA_TEST_DISPLAY_BASE})
    set(PALLORA_TEST_DISPLAY_BASE "$ENV{PALLORA_TEST_DISPLAY_BASE}" CACHE STRING "First X display of window tests"
        FORCE)
else()
    set(PALLORA_TEST_DISPLAY_BASE 300 CACHE STRING "First X display of window tests")
endif()

function(pallora_test_display out_var)
    get_property(display GLOBAL PROPERTY PALLORA_NEXT_TEST_DISPLAY)
    if(NOT display)
        set(display ${PALLORA_TEST_DISPLAY_BASE})
        if(PALLORA_SANITIZE)
            math(EXPR display "${display} + 300")
        endif()
    endif()
    math(EXPR next_display "${display} + 1")
    set_property(GLOBAL PROPERTY PALLORA_NEXT_TEST_DISPLAY ${next_display})
    set(${out_var} ${display} PARENT_SCOPE)
endfunction()

# Test and fuzz replay code only drives the libraries, which keep the build's optimisation: compiled
# without it, each test builds in about two thirds of the time.
function(_pallora_test_code_options target)
    if(NOT PALLORA_OPTIMIZE_TEST_CODE)
        target_compile_options(${target} PRIVATE -O0)
    endif()
endfunction()

# Programs whose sources include their own moc output ("#include \"name.moc\"") are moc'd by one command
# per source instead of the automatic moc step, which per program starts CMake, runs the compiler for the
# predefined macros and compiles an empty file: a third of what a test costs to build. Programs with
# anything else to moc (a header, a "moc_" include, a generated source) keep the automatic step.
function(_pallora_moc_predefs out_var)
    set(predefs "${CMAKE_BINARY_DIR}/generated/pallora_moc_predefs.h")
    get_property(done GLOBAL PROPERTY PALLORA_MOC_PREDEFS_DONE)
    if(NOT done)
        # The same macros the automatic step gives moc: the compiler's own, without the build's flags.
        execute_process(COMMAND ${CMAKE_CXX_COMPILER_PREDEFINES_COMMAND}
            OUTPUT_FILE "${predefs}.new" RESULT_VARIABLE result ERROR_QUIET)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "Could not read the compiler's predefined macros for moc")
        endif()
        file(COPY_FILE "${predefs}.new" "${predefs}" ONLY_IF_DIFFERENT)
        file(REMOVE "${predefs}.new")
        set_property(GLOBAL PROPERTY PALLORA_MOC_PREDEFS_DONE ON)
    endif()
    set(${out_var} "${predefs}" PARENT_SCOPE)
endfunction()

function(pallora_moc_own_sources target)
    set(own "")
    foreach(src ${ARGN})
        get_filename_component(abs "${src}" ABSOLUTE)
        if(NOT EXISTS "${abs}")
            return()
        endif()
        get_filename_component(name "${abs}" NAME_WE)
        get_filename_component(dir "${abs}" DIRECTORY)
        file(STRINGS "${abs}" qt_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include[ \t]*[\"<]moc_")
        if(NOT abs MATCHES "\\.(c|cc|cpp|cxx)$")
            if(qt_lines)
                return()
            endif()
            continue()
        endif()
        foreach(header "${dir}/${name}.h" "${dir}/${name}.hpp")
            if(EXISTS "${header}")
                file(STRINGS "${header}" header_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
                if(header_lines)
                    return()
                endif()
            endif()
        endforeach()
        if(NOT qt_lines)
            continue()
        endif()
        file(STRINGS "${abs}" own_include REGEX "^[ \t]*#[ \t]*include[ \t]*\"${name}\\.moc\"")
        if(NOT own_include OR qt_lines MATCHES "moc_")
            return()
        endif()
        list(APPEND own "${abs}")
    endforeach()

    set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    if(NOT own)
        return()
    endif()
    _pallora_moc_predefs(predefs)
    set(moc_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_moc")
    # Not the output folder: moc would read an earlier output through the source's include of it.
    string(REGEX REPLACE "([][+.*?()^$|\\])" "\\\\\\1" moc_dir_pattern "${moc_dir}")
    set(includes "$<FILTER:$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>,EXCLUDE,^${moc_dir_pattern}$>")
    set(definitions "$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>")
    foreach(abs ${own})
        get_filename_component(name "${abs}" NAME_WE)
        set(out "${moc_dir}/${name}.moc")
        # The include folders and definitions are the program's own (with what its libraries give), as
        # the automatic step passes them, so conditional code reads the same.
        file(GENERATE OUTPUT "${out}_parameters" CONTENT
"$<$<BOOL:${includes}>:-I$<JOIN:${includes},\n-I>\n>\
$<$<BOOL:${definitions}>:-D$<JOIN:${definitions},\n-D>\n>\
--include\n${predefs}\n--output-dep-file\n-o\n${out}\n${abs}\n")
        add_custom_command(OUTPUT "${out}"
            COMMAND Qt5::moc "@${out}_parameters"
            DEPENDS "${abs}" "${out}_parameters" "${predefs}" Qt5::moc
            DEPFILE "${out}.d"
            COMMENT "moc ${name}.cpp"
            VERBATIM)
        target_sources(${target} PRIVATE "${out}")
    endforeach()
    target_include_directories(${target} PRIVATE "${moc_dir}")
endfunction()

# The folder's test files compile in batches of this many, each batch one source that includes them:
# every compilation loads the precompiled header (about half of what a lone test file costs to build).
set(PALLORA_TEST_BATCH_SIZE 8 CACHE STRING "Test files compiled together in one source")
set(PALLORA_TEST_PCH_MIN_BATCHES 4 CACHE STRING "Batches a test program needs to get a precompiled header")

# _pallora_add_test_program(<program> SOURCES ... [APART ...] [LIBS ...] [DEFINITIONS ...])
# One program for a folder's test files. Each file keeps its own main, renamed by the batch source that
# includes it; the generated main picks the file its first argument names (tests/include/TestProgram.h).
# APART names files compiled in a batch of their own: their file-local names clash with another file's.
function(_pallora_add_test_program program)
    cmake_parse_arguments(ARG "" "" "SOURCES;APART;LIBS;DEFINITIONS" ${ARGN})
    set(gen "${CMAKE_CURRENT_BINARY_DIR}/${program}_entries")
    set(together "")
    set(apart "")
    foreach(src ${ARG_SOURCES})
        get_filename_component(name "${src}" NAME_WE)
        if(name IN_LIST ARG_APART)
            list(APPEND apart "${src}")
        else()
            list(APPEND together "${src}")
        endif()
    endforeach()

    # As many batches as the size needs, filled evenly: no batch of one left at the end.
    list(LENGTH together total)
    set(per_batch 1)
    if(total GREATER 0)
        math(EXPR batch_total "(${total} + ${PALLORA_TEST_BATCH_SIZE} - 1) / ${PALLORA_TEST_BATCH_SIZE}")
        math(EXPR per_batch "(${total} + ${batch_total} - 1) / ${batch_total}")
    endif()
    set(batches "")
    set(declarations "")
    set(entries "")
    # Appends the current batch's text as a source; a lone APART file ends its batch at once.
    macro(_pallora_end_batch)
        if(in_batch GREATER 0)
            set(batch_file "${gen}/batch_${batch_count}.cpp")
            _pallora_write_if_changed("${batch_file}"
                "// Generated: test files compiled together, each main renamed.\n${batch_text}")
            list(APPEND batches "${batch_file}")
            math(EXPR batch_count "${batch_count} + 1")
            set(batch_text "")
            set(in_batch 0)
        endif()
    endmacro()
    foreach(src ${together} ${apart})
        get_filename_component(name "${src}" NAME_WE)
        if(src IN_LIST apart)
            _pallora_end_batch()
        endif()
        # By a path relative to the batch, so that the batch reads alike in every clone (compiler cache).
        file(RELATIVE_PATH relative "${gen}" "${src}")
        string(APPEND batch_text "#define main pallora_test_main_${name}\n#include \"${relative}\"\n#undef main\n")
        string(APPEND declarations "int pallora_test_main_${name}(int, char **);\n")
        string(APPEND entries "    { \"${name}\", &pallora_test_main_${name} },\n")
        math(EXPR in_batch "${in_batch} + 1")
        if(src IN_LIST apart OR in_batch GREATER_EQUAL per_batch)
            _pallora_end_batch()
        endif()
    endforeach()
    _pallora_end_batch()
    _pallora_write_if_changed("${gen}/main.cpp" "// Generated: the test program's entries.
#include \"TestProgram.h\"

${declarations}
static const TestProgram::Entry entries[] = {
${entries}};

int main(int argc, char **argv)
{
    return TestProgram::run(argc, argv, entries, sizeof entries / sizeof *entries);
}
")

    add_executable(${program} ${batches} "${gen}/main.cpp")
    target_link_libraries(${program} PRIVATE Qt5::Test Qt5::Core Qt5::Gui Qt5::Qml Qt5::Quick ${ARG_LIBS})
    target_include_directories(${program} PRIVATE "${CMAKE_SOURCE_DIR}/tests/include" "${CMAKE_CURRENT_SOURCE_DIR}")
    target_compile_definitions(${program} PRIVATE ${ARG_DEFINITIONS})
    _pallora_test_code_options(${program})
    set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    # GCC takes an included file's anonymous types as a header's and warns when a named type uses them;
    # each test file is included by exactly one source, so there is nothing to warn of.
    set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    pallora_moc_own_sources(${program} ${ARG_SOURCES})
    get_target_property(automoc ${program} AUTOMOC)
    if(automoc)
        message(FATAL_ERROR "${program}: a test file needs moc for more than its own .moc include")
    endif()
    # Precompiling costs about what three batches save by loading it: fewer batches compile faster without.
    if(PALLORA_PRECOMPILED_HEADERS AND batch_count GREATER_EQUAL PALLORA_TEST_PCH_MIN_BATCHES)
        target_precompile_headers(${program} PRIVATE ${PALLORA_TEST_PCH_HEADERS})
        # Clang stamps the header's build time into it otherwise, and the compiler cache could keep
        # neither the header nor the compilations that load it.
        target_compile_options(${program} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
        set_source_files_properties("${gen}/main.cpp" PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
endfunction()

# pallora_add_tests(LABEL <component> [LIBS ...] [ENVIRONMENT VAR=value ...] [APART <file name> ...])
# Every tst_*.cpp beside the calling CMakeLists becomes a CTest test "<component>_<file name>", run by the
# folder's test program, whose target name the caller finds in PALLORA_TEST_PROGRAM (the file name is its
# first argument); tst_gui_*.cpp run under Xvfb and carry the label "gui" too. Every tst_*.qml in the
# folder is a CTest test of its own, run through the shared Qt Quick Test runner with the build's qml
# folder as import path. Every test reaches the shared helpers of tests/include. ENVIRONMENT adds to
# every test's.
function(pallora_add_tests)
    cmake_parse_arguments(ARG "" "LABEL" "LIBS;ENVIRONMENT;APART" ${ARGN})
    file(GLOB cpp_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    if(cpp_tests)
        file(RELATIVE_PATH folder "${CMAKE_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}")
        string(MAKE_C_IDENTIFIER "tests_${folder}" program)
        _pallora_add_test_program(${program} SOURCES ${cpp_tests} APART ${ARG_APART} LIBS ${ARG_LIBS}
            DEFINITIONS PALLORA_TEST_FOLDER="${folder}")
        set(PALLORA_TEST_PROGRAM ${program} PARENT_SCOPE)
    endif()
    foreach(src ${cpp_tests})
        get_filename_component(name "${src}" NAME_WE)
        set(test "${ARG_LABEL}_${name}")
        set(labels ${ARG_LABEL})
        if(name MATCHES "^tst_gui_")
            pallora_test_display(display)
            add_test(NAME ${test}
                COMMAND xvfb-run -n ${display} -s "${PALLORA_XVFB_SERVER_ARGS}" $<TARGET_FILE:${program}> ${name})
            list(APPEND labels gui)
            set(env ${PALLORA_TEST_ENVIRONMENT})
            list(FILTER env EXCLUDE REGEX "^QT_(QPA_PLATFORM|QUICK_BACKEND)=")
        else()
            add_test(NAME ${test} COMMAND ${program} ${name})
            set(env ${PALLORA_TEST_ENVIRONMENT})
        endif()
        list(APPEND env ${ARG_ENVIRONMENT})
        set_tests_properties(${test} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}")
    endforeach()

    file(GLOB qml_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.qml")
    foreach(src ${qml_tests})
        get_filename_component(name "${src}" NAME_WE)
        set(target "${ARG_LABEL}_${name}_qml")
        add_test(NAME ${target} COMMAND pallora_qmltest -input "${src}" -import "${CMAKE_BINARY_DIR}/qml")
        set(env ${PALLORA_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
        set_tests_properties(${target} PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${env}")
    endforeach()
endfunction()

# pallora_add_translations(<out var> [NAME <resource name>] PREFIX <resource folder> TS_FILES ...)
# Compiles the .ts sources with lrelease and returns the compiled resource source that holds the
# catalogues under PREFIX, so a target only adds the returned file to its sources. NAME (default:
# the prefix's last folder and "_translations") names the resource and its init function; two
# libraries in one process need different names, or one's init function can stand in for the other's.
function(pallora_add_translations out_var)
    cmake_parse_arguments(ARG "" "NAME;PREFIX" "TS_FILES" ${ARGN})
    if(NOT ARG_TS_FILES)
        set(${out_var} "" PARENT_SCOPE)
        return()
    endif()
    qt5_add_translation(qm_files ${ARG_TS_FILES})
    if(NOT ARG_NAME)
        get_filename_component(base "${ARG_PREFIX}" NAME)
        set(ARG_NAME "${base}_translations")
    endif()
    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.qrc")
    set(text "<RCC>\n  <qresource prefix=\"${ARG_PREFIX}\">\n")
    foreach(qm ${qm_files})
        get_filename_component(name "${qm}" NAME)
        string(APPEND text "    <file alias=\"${name}\">${qm}</file>\n")
    endforeach()
    string(APPEND text "  </qresource>\n</RCC>\n")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT "${text}" @ONLY)
    # rcc as a plain custom command, which waits for lrelease; AUTORCC would not.
    qt5_add_resources(rcc_sources "${qrc}")
    # Every compiled resource defines the same static tables: one batch cannot hold two.
    set_source_files_properties(${rcc_sources} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    set(${out_var} ${rcc_sources} PARENT_SCOPE)
endfunction()

# pallora_add_fuzz_target(NAME <name> SOURCES ... [LIBS ...] [DEFINITIONS ...] [INCLUDES ...] [DEPENDS ...]
#                         [MAX_LEN <bytes>])
# A LLVMFuzzerTestOneInput target. With PALLORA_FUZZ=ON (clang) it is the libFuzzer program "fuzz_<name>"
# in build/bin. Otherwise the target's code goes into a replay program shared by the targets over the same
# libraries (pallora_add_fuzz_replay_program, called once after the last target), and the CTest test
# "fuzz_<name>" replays fuzz/corpus/<name>/ through it. DEFINITIONS are the target's own macros, INCLUDES
# its extra include folders, DEPENDS what must be built before it runs. MAX_LEN is the largest input the
# fuzzer makes (libFuzzer's -max_len, written to build/bin/fuzz_<name>.max_len for scripts/fuzz.sh): what
# the format needs to reach its bounds; without it, libFuzzer's own (4 KB, or the largest seed).
function(pallora_add_fuzz_target)
    cmake_parse_arguments(ARG "" "NAME;MAX_LEN" "SOURCES;LIBS;DEFINITIONS;INCLUDES;DEPENDS" ${ARGN})
    set(target fuzz_${ARG_NAME})
    if(PALLORA_FUZZ)
        if(ARG_MAX_LEN)
            file(WRITE "${CMAKE_BINARY_DIR}/bin/${target}.max_len" "${ARG_MAX_LEN}\n")
        else()
            file(REMOVE "${CMAKE_BINARY_DIR}/bin/${target}.max_len")
        endif()
        add_executable(${target} ${ARG_SOURCES})
        target_link_options(${target} PRIVATE -fsanitize=fuzzer)
        target_link_libraries(${target} PRIVATE ${ARG_LIBS})
        target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz" ${ARG_INCLUDES})
        target_compile_definitions(${target} PRIVATE ${ARG_DEFINITIONS})
        if(ARG_DEPENDS)
            add_dependencies(${target} ${ARG_DEPENDS})
        endif()
        pallora_moc_own_sources(${target} ${ARG_SOURCES})
        return()
    endif()
    # Targets over the same libraries share a replay program: the same include folders, so the same headers.
    set(family "")
    foreach(lib ${ARG_LIBS})
        if(NOT lib MATCHES "^(Qt5::|SQLite::|minizip$)")
            list(APPEND family ${lib})
        endif()
    endforeach()
    list(SORT family)
    list(JOIN family "_" family)
    if(NOT family)
        set(family "qt")
    endif()
    string(TOLOWER "fuzz_replay_${family}" program)
    get_property(families GLOBAL PROPERTY PALLORA_FUZZ_PROGRAMS)
    if(NOT program IN_LIST families)
        set_property(GLOBAL APPEND PROPERTY PALLORA_FUZZ_PROGRAMS ${program})
    endif()
    set_property(GLOBAL APPEND PROPERTY PALLORA_FUZZ_NAMES_${program} ${ARG_NAME})
    foreach(kind SOURCES LIBS DEFINITIONS INCLUDES DEPENDS)
        set(values "")
        foreach(value ${ARG_${kind}})
            if(kind STREQUAL "SOURCES")
                get_filename_component(value "${value}" ABSOLUTE)
            endif()
            list(APPEND values "${value}")
        endforeach()
        set_property(GLOBAL PROPERTY PALLORA_FUZZ_${kind}_${ARG_NAME} "${values}")
    endforeach()
endfunction()

# Targets compiled together in one source, as the tests are: each file is mostly the headers it includes.
set(PALLORA_FUZZ_BATCH_SIZE 12 CACHE STRING "Fuzz targets compiled together in one source of the replay program")

# pallora_add_fuzz_replay_program([CLASHES <group> ...])
# The replay programs of the fuzz targets declared so far, in build/bin: "fuzz_replay_<libraries>" for the
# targets over the same libraries, "fuzz_<name>" for a target alone over its own. The first argument names
# the target, the rest are input files and folders. Each target's file is included by a batch source with
# its two entry points renamed and its own macros defined around it. Each CLASHES group is a comma-separated
# list of targets whose files have a file-local name in common: no two of them share a batch.
function(pallora_add_fuzz_replay_program)
    if(PALLORA_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "CLASHES" ${ARGN})
    get_property(programs GLOBAL PROPERTY PALLORA_FUZZ_PROGRAMS)
    foreach(family ${programs})
        get_property(names GLOBAL PROPERTY PALLORA_FUZZ_NAMES_${family})
        # A program of one target is named after it, as its libFuzzer program is.
        list(LENGTH names count)
        if(count EQUAL 1)
            set(program fuzz_${names})
        else()
            set(program ${family})
        endif()
        _pallora_add_fuzz_replay_program(${program} NAMES ${names} CLASHES ${ARG_CLASHES})
        foreach(name ${names})
            if(PALLORA_BUILD_TESTS)
                set(corpus "${PROJECT_SOURCE_DIR}/fuzz/corpus/${name}")
                file(MAKE_DIRECTORY "${corpus}")
                add_test(NAME fuzz_${name} COMMAND ${program} ${name} "${corpus}")
                set_tests_properties(fuzz_${name} PROPERTIES LABELS fuzz ENVIRONMENT "${PALLORA_TEST_ENVIRONMENT}")
            endif()
        endforeach()
    endforeach()
endfunction()

function(_pallora_add_fuzz_replay_program program)
    cmake_parse_arguments(ARG "" "" "NAMES;CLASHES" ${ARGN})
    set(names ${ARG_NAMES})
    set(gen "${CMAKE_CURRENT_BINARY_DIR}/${program}_entries")
    list(LENGTH names total)
    math(EXPR batch_total "(${total} + ${PALLORA_FUZZ_BATCH_SIZE} - 1) / ${PALLORA_FUZZ_BATCH_SIZE}")
    math(EXPR per_batch "(${total} + ${batch_total} - 1) / ${batch_total}")
    math(EXPR last_batch "${batch_total} - 1")
    # Each target goes into the first batch with room that holds none of the targets it clashes with; the
    # clashing ones first, while every batch has room.
    set(clashing "")
    foreach(group ${ARG_CLASHES})
        string(REPLACE "," ";" group "${group}")
        list(APPEND clashing ${group})
    endforeach()
    list(REMOVE_DUPLICATES clashing)
    set(first "")
    foreach(name ${clashing})
        if(name IN_LIST names)
            list(APPEND first ${name})
        endif()
    endforeach()
    if(first)
        list(REMOVE_ITEM names ${first})
        list(PREPEND names ${first})
    endif()
    foreach(batch RANGE ${last_batch})
        set(members_${batch} "")
    endforeach()
    foreach(name ${names})
        set(rivals "")
        foreach(group ${ARG_CLASHES})
            string(REPLACE "," ";" group "${group}")
            if(name IN_LIST group)
                list(APPEND rivals ${group})
            endif()
        endforeach()
        set(placed OFF)
        foreach(batch RANGE ${last_batch})
            list(LENGTH members_${batch} size)
            set(free ON)
            foreach(member ${members_${batch}})
                if(member IN_LIST rivals)
                    set(free OFF)
                endif()
            endforeach()
            if(free AND size LESS per_batch)
                list(APPEND members_${batch} ${name})
                set(placed ON)
                break()
            endif()
        endforeach()
        if(NOT placed)
            # No batch can take it: one of its own.
            set(members_${batch_total} ${name})
            math(EXPR batch_total "${batch_total} + 1")
            math(EXPR last_batch "${batch_total} - 1")
        endif()
    endforeach()

    set(batches "")
    set(extra_sources "")
    set(all_sources "")
    set(libs "")
    set(includes "")
    set(depends "")
    set(declarations "")
    set(entries "")
    foreach(batch RANGE ${last_batch})
        set(batch_text "")
        foreach(name ${members_${batch}})
            get_property(sources GLOBAL PROPERTY PALLORA_FUZZ_SOURCES_${name})
            get_property(definitions GLOBAL PROPERTY PALLORA_FUZZ_DEFINITIONS_${name})
            get_property(target_libs GLOBAL PROPERTY PALLORA_FUZZ_LIBS_${name})
            get_property(target_includes GLOBAL PROPERTY PALLORA_FUZZ_INCLUDES_${name})
            get_property(target_depends GLOBAL PROPERTY PALLORA_FUZZ_DEPENDS_${name})
            list(APPEND libs ${target_libs})
            list(APPEND includes ${target_includes})
            list(APPEND depends ${target_depends})
            list(APPEND all_sources ${sources})
            # The first source holds the entry points; the others are compiled once for the program.
            list(POP_FRONT sources main_source)
            foreach(src ${sources})
                if(src MATCHES "\\.(c|cc|cpp|cxx)$")
                    list(APPEND extra_sources "${src}")
                endif()
            endforeach()
            set(defines "")
            set(undefines "")
            foreach(definition ${definitions})
                string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" macro "${definition}")
                string(REGEX REPLACE "^[A-Za-z_][A-Za-z0-9_]*=?" "" value "${definition}")
                string(APPEND defines "#define ${macro} ${value}\n")
                string(APPEND undefines "#undef ${macro}\n")
            endforeach()
            file(STRINGS "${main_source}" has_initialize REGEX "LLVMFuzzerInitialize")
            file(RELATIVE_PATH relative "${gen}" "${main_source}")
            string(APPEND batch_text "${defines}"
                "#define LLVMFuzzerTestOneInput pallora_fuzz_input_${name}\n"
                "#define LLVMFuzzerInitialize pallora_fuzz_initialize_${name}\n"
                "#include \"${relative}\"\n"
                "#undef LLVMFuzzerTestOneInput\n#undef LLVMFuzzerInitialize\n${undefines}")
            string(APPEND declarations "extern \"C\" int pallora_fuzz_input_${name}(const uint8_t *, size_t);\n")
            if(has_initialize)
                string(APPEND declarations "extern \"C\" int pallora_fuzz_initialize_${name}(int *, char ***);\n")
                string(APPEND entries "    { \"${name}\", &pallora_fuzz_input_${name}, &pallora_fuzz_initialize_${name} },\n")
            else()
                string(APPEND entries "    { \"${name}\", &pallora_fuzz_input_${name}, nullptr },\n")
            endif()
        endforeach()
        if(batch_text)
            set(batch_file "${gen}/batch_${batch}.cpp")
            _pallora_write_if_changed("${batch_file}"
                "// Generated: fuzz targets compiled together, each entry point renamed.\n${batch_text}")
            list(APPEND batches "${batch_file}")
        endif()
    endforeach()
    _pallora_write_if_changed("${gen}/main.cpp" "// Generated: the replay program's targets.
#include \"FuzzReplay.h\"

${declarations}
static const FuzzReplay::Entry entries[] = {
${entries}};

int main(int argc, char **argv)
{
    return FuzzReplay::run(argc, argv, entries, sizeof entries / sizeof *entries);
}
")
    list(REMOVE_DUPLICATES extra_sources)
    list(REMOVE_DUPLICATES libs)
    list(REMOVE_DUPLICATES includes)
    list(REMOVE_DUPLICATES depends)
    add_executable(${program} ${batches} ${extra_sources} "${gen}/main.cpp" "${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp")
    target_link_libraries(${program} PRIVATE ${libs})
    target_include_directories(${program} PRIVATE "${PROJECT_SOURCE_DIR}/fuzz" ${includes})
    _pallora_test_code_options(${program})
    set_source_files_properties(${batches} PROPERTIES COMPILE_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    if(depends)
        add_dependencies(${program} ${depends})
    endif()
    pallora_moc_own_sources(${program} ${all_sources})
endfunction()

# pallora_add_benchmark(NAME <program> SOURCES ... [LIBS ...])
# A benchmark program in build/bin (not a test).
function(pallora_add_benchmark)
    cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
    add_executable(${ARG_NAME} ${ARG_SOURCES})
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS})
    pallora_moc_own_sources(${ARG_NAME} ${ARG_SOURCES})
endfunction()

# _pallora_unity_batches(<target>)
# Compiles the target's own C++ sources in batches of PALLORA_UNITY_BATCH_SIZE, in their order, each batch
# one generated source that includes them by paths relative to itself: the compiler cache then keys a
# batch alike in every clone (CMake's own batches name the sources by absolute paths). Generated sources
# and sources with options, definitions or include folders of their own are compiled alone.
function(_pallora_unity_batches target)
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(binary_dir ${target} BINARY_DIR)
    set(members "")
    foreach(src ${sources})
        if(src MATCHES "\\$<" OR NOT src MATCHES "\\.(cpp|cc|cxx)$")
            continue()
        endif()
        get_filename_component(abs "${src}" ABSOLUTE BASE_DIR "${source_dir}")
        set(alone OFF)
        foreach(property SKIP_UNITY_BUILD_INCLUSION GENERATED HEADER_FILE_ONLY COMPILE_OPTIONS
                COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
            get_source_file_property(value "${abs}" TARGET_DIRECTORY ${target} ${property})
            if(value)
                set(alone ON)
            endif()
        endforeach()
        if(NOT alone)
            list(APPEND members "${abs}")
        endif()
    endforeach()

    set(unity_dir "${binary_dir}/${target}_unity")
    set(batch 0)
    set(count 0)
    set(seen 0)
    set(text "")
    set(batches "")
    list(LENGTH members total)
    foreach(abs ${members})
        file(RELATIVE_PATH relative "${unity_dir}" "${abs}")
        string(APPEND text "#include \"${relative}\"\n")
        math(EXPR count "${count} + 1")
        math(EXPR seen "${seen} + 1")
        if(count EQUAL PALLORA_UNITY_BATCH_SIZE OR seen EQUAL total)
            set(file "${unity_dir}/unity_${batch}.cpp")
            _pallora_write_if_changed("${file}" "// Generated: the library's sources compiled together.\n${text}")
            list(APPEND batches "${file}")
            math(EXPR batch "${batch} + 1")
            set(count 0)
            set(text "")
        endif()
    endforeach()
    if(NOT batches)
        return()
    endif()
    # The batched sources stay in the target (moc still scans them) but are not compiled on their own.
    set_source_files_properties(${members} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
    target_sources(${target} PRIVATE ${batches})
endfunction()

# pallora_unity_build_libraries(<folder>)
# Compiles the sources of every library declared in <folder> and below in batches. Programs and tests are
# one source each and stay as they are.
function(pallora_unity_build_libraries dir)
    get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(SHARED|STATIC|MODULE|OBJECT)_LIBRARY$")
            _pallora_unity_batches(${target})
        endif()
    endforeach()
    get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
    foreach(subdir ${subdirs})
        pallora_unity_build_libraries("${subdir}")
    endforeach()
endfunction()

# pallora_add_qt_catalogues(<out var> NAME <resource name> LOCALES ...)
# Qt's own catalogues ("qt_" and "qtquickcontrols_") of Debian's qttranslations5-l10n for the locales,
# under ":/qt_translations"; Debian's meta catalogues are merged into one file each (the builder's
# qt_catalogue.py). Returns the compiled resource source; the ones Debian lacks stay missing.
function(pallora_add_qt_catalogues out_var)
    cmake_parse_arguments(ARG "" "NAME" "LOCALES" ${ARGN})
    find_package(Python3 REQUIRED COMPONENTS Interpreter)
    get_target_property(qt_lconvert Qt5::lconvert IMPORTED_LOCATION)
    get_target_property(qt_qmake Qt5::qmake IMPORTED_LOCATION)
    execute_process(COMMAND "${qt_qmake}" -query QT_INSTALL_TRANSLATIONS OUTPUT_VARIABLE catalogue_dir
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    set(script "${PROJECT_SOURCE_DIR}/desktop/builder/translations/qt_catalogue.py")
    set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}")
    set(text "<RCC>\n  <qresource prefix=\"/qt_translations\">\n")
    set(catalogues)
    foreach(locale ${ARG_LOCALES})
        foreach(prefix qt_ qtquickcontrols_)
            set(source "${catalogue_dir}/${prefix}${locale}.qm")
            if(EXISTS "${source}")
                set(output "${out_dir}/${prefix}${locale}.qm")
                add_custom_command(OUTPUT "${output}"
                    COMMAND ${CMAKE_COMMAND} -E make_directory "${out_dir}"
                    COMMAND Python3::Interpreter "${script}" "${qt_lconvert}" "${source}" "${output}"
                    DEPENDS "${source}" "${script}" VERBATIM)
                list(APPEND catalogues "${output}")
                string(APPEND text "    <file alias=\"${prefix}${locale}.qm\">${output}</file>\n")
            endif()
        endforeach()
    endforeach()
    string(APPEND text "  </qresource>\n</RCC>\n")
    _pallora_write_if_changed("${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.qrc" "${text}")
    qt5_add_resources(rcc_sources "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}.qrc")
    set_source_files_properties(${rcc_sources} PROPERTIES OBJECT_DEPENDS "${catalogues}"
        SKIP_UNITY_BUILD_INCLUSION ON)
    set(${out_var} ${rcc_sources} PARENT_SCOPE)
endfunction()

# Build helpers shared by every component.

# pallora_add_qml_module(TARGET <plugin target> URI <dotted uri> CLASSNAME <plugin class>
#     SOURCES ... [LIBS ...] [TYPEINFO <file>] [RESOURCE_QMLDIR])
# Builds a thin QML plugin into build/qml/<uri as path>/ and writes its qmldir there.
# RESOURCE_QMLDIR also compiles the same qmldir into the plugin's resources under
# ":/qt-project.org/imports/<uri as path>/".
function(pallora_add_qml_module)
    cmake_parse_arguments(ARG "RESOURCE_QMLDIR" "TARGET;URI;CLASSNAME;TYPEINFO" "SOURCES;LIBS" ${ARGN})
    string(REPLACE "." "/" uri_path "${ARG_URI}")
    set(out_dir "${PALLORA_QML_OUTPUT_DIR}/${uri_path}")

    set(qmldir_text "module ${ARG_URI}\nplugin ${ARG_TARGET}\nclassname ${ARG_CLASSNAME}\n")
    if(ARG_TYPEINFO)
        string(APPEND qmldir_text "typeinfo ${ARG_TYPEINFO}\n")
    endif()
    set(gen_dir "${CMAKE_CURRENT_BINARY_DIR}/${ARG_TARGET}_qmldir")
    file(WRITE "${gen_dir}/qmldir" "${qmldir_text}")
    file(MAKE_DIRECTORY "${out_dir}")
    configure_file("${gen_dir}/qmldir" "${out_dir}/qmldir" COPYONLY)

    set(sources ${ARG_SOURCES})
    if(ARG_RESOURCE_QMLDIR)
        set(qrc "${gen_dir}/${ARG_TARGET}_qmldir.qrc")
        file(WRITE "${qrc}" "<RCC>\n  <qresource prefix=\"/qt-project.org/imports/${uri_path}\">\n    <file>qmldir</file>\n  </qresource>\n</RCC>\n")
        list(APPEND sources "${qrc}")
    endif()

    add_library(${ARG_TARGET} MODULE ${sources})
    target_link_libraries(${ARG_TARGET} PRIVATE Qt5::Core Qt5::Qml ${ARG_LIBS})
    # The plugin's metadata names its module ("uri"), as Qt expects of a built-in QML plugin.
    set_target_properties(${ARG_TARGET} PROPERTIES
        PREFIX "lib"
        LIBRARY_OUTPUT_DIRECTORY "${out_dir}"
        AUTOMOC_MOC_OPTIONS "-Muri=${ARG_URI}")
endfunction()

set(PALLORA_TEST_ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen"
    "QT_QUICK_BACKEND=software"
    "QML2_IMPORT_PATH=${CMAKE_BINARY_DIR}/qml"
    "QML_DISABLE_DISK_CACHE=1"
    "QTWEBENGINE_DISABLE_SANDBOX=1"
    "ASAN_OPTIONS=detect_leaks=0"
    "UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1"
    "LC_ALL=C.UTF-8")

# pallora_add_tests(LABEL <component> [LIBS ...])
# Every tst_*.cpp beside the calling CMakeLists becomes a Qt Test executable and a CTest test;
# tst_gui_*.cpp run under Xvfb and carry the label "gui" too. Every tst_*.qml in the folder runs
# through the shared Qt Quick Test runner with the build's qml folder as import path. Every test
# reaches the shared helpers of tests/include.
function(pallora_add_tests)
    cmake_parse_arguments(ARG "" "LABEL" "LIBS" ${ARGN})
    file(GLOB cpp_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp")
    foreach(src ${cpp_tests})
        get_filename_component(name "${src}" NAME_WE)
        set(target "${ARG_LABEL}_${name}")
        add_executable(${target} "${src}")
        target_link_libraries(${target} PRIVATE Qt5::Test Qt5::Core Qt5::Gui Qt5::Qml Qt5::Quick ${ARG_LIBS})
        target_include_directories(${target} PRIVATE "${CMAKE_SOURCE_DIR}/tests/include")
        target_compile_definitions(${target} PRIVATE
            PALLORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
            PALLORA_QML_DIR="${CMAKE_BINARY_DIR}/qml"
            PALLORA_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
            PALLORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
        set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
        set(labels ${ARG_LABEL})
        if(name MATCHES "^tst_gui_")
            add_test(NAME ${target} COMMAND xvfb-run -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${target}>)
            list(APPEND labels gui)
            set(env ${PALLORA_TEST_ENVIRONMENT})
            list(FILTER env EXCLUDE REGEX "^QT_(QPA_PLATFORM|QUICK_BACKEND)=")
        else()
            add_test(NAME ${target} COMMAND ${target})
            set(env ${PALLORA_TEST_ENVIRONMENT})
        endif()
        set_tests_properties(${target} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}")
    endforeach()

    file(GLOB qml_tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tst_*.qml")
    if(qml_tests)
        add_test(NAME ${ARG_LABEL}_qml
            COMMAND pallora_qmltest -input "${CMAKE_CURRENT_SOURCE_DIR}" -import "${CMAKE_BINARY_DIR}/qml")
        set_tests_properties(${ARG_LABEL}_qml PROPERTIES LABELS "${ARG_LABEL}" ENVIRONMENT "${PALLORA_TEST_ENVIRONMENT}")
    endif()
endfunction()

# pallora_add_translations(<out var> PREFIX <resource folder> TS_FILES ...)
# Compiles the .ts sources with lrelease and returns the compiled resource source that holds the
# catalogues under PREFIX, so a target only adds the returned file to its sources.
function(pallora_add_translations out_var)
    cmake_parse_arguments(ARG "" "PREFIX" "TS_FILES" ${ARGN})
    if(NOT ARG_TS_FILES)
        set(${out_var} "" PARENT_SCOPE)
        return()
    endif()
    qt5_add_translation(qm_files ${ARG_TS_FILES})
    get_filename_component(base "${ARG_PREFIX}" NAME)
    set(qrc "${CMAKE_CURRENT_BINARY_DIR}/${base}_translations.qrc")
    set(text "<RCC>\n  <qresource prefix=\"${ARG_PREFIX}\">\n")
    foreach(qm ${qm_files})
        get_filename_component(name "${qm}" NAME)
        string(APPEND text "    <file alias=\"${name}\">${qm}</file>\n")
    endforeach()
    string(APPEND text "  </qresource>\n</RCC>\n")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT "${text}" @ONLY)
    # rcc as a plain custom command, which waits for lrelease; AUTORCC would not.
    qt5_add_resources(rcc_sources "${qrc}")
    set(${out_var} ${rcc_sources} PARENT_SCOPE)
endfunction()

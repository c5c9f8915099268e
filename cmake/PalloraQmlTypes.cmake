# Type information files of the QML modules: qmlplugindump writes plugins.qmltypes beside the plugin
# after it links, so tools that read a module's types without loading it find it: Qt Creator through the
# qmldir's "typeinfo" line, Qt 5's qmllint by that file name.

set(_PALLORA_QMLTYPES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/PalloraQmlDump.cmake")
set(_PALLORA_QMLTYPES_TWINS "${CMAKE_CURRENT_LIST_DIR}/qmltypes_twins.py")

# The sanitizer runtimes an unsanitized program must load first to load a sanitized plugin.
function(_pallora_sanitizer_preload out_var)
    set(preload "")
    if(PALLORA_SANITIZE OR PALLORA_FUZZ)
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            set(names libasan.so libubsan.so)
        else()
            set(names libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so)
        endif()
        foreach(name ${names})
            execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name}
                OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
            # Without the library the compiler prints the bare name back. Only the dumps need it, and
            # a build of other targets (the fuzz targets) should still configure.
            if(IS_ABSOLUTE "${path}" AND EXISTS "${path}")
                list(APPEND preload "${path}")
            else()
                message(WARNING "${CMAKE_CXX_COMPILER} does not know where ${name} is: qmlplugindump "
                    "cannot load the sanitized QML plugins to write their type information")
            endif()
        endforeach()
    endif()
    set(${out_var} "${preload}" PARENT_SCOPE)
endfunction()

# _pallora_qml_typeinfo(<plugin target> <uri> <version> <output file> [DEPENDS "<module> <version>" ...])
# Writes <output file> with qmlplugindump, importing the module at <version>, once <plugin target> has
# linked, and again whenever it relinks. A DEPENDS module that is one of ours has its plugin built first,
# since the dump loads it, and the dump runs again when that plugin relinks.
function(_pallora_qml_typeinfo target uri version output)
    cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
    if(NOT PALLORA_QMLPLUGINDUMP)
        set(hints "")
        if(TARGET Qt5::qmake)
            get_target_property(qmake Qt5::qmake IMPORTED_LOCATION)
            get_filename_component(hints "${qmake}" DIRECTORY)
        endif()
        find_program(PALLORA_QMLPLUGINDUMP qmlplugindump HINTS ${hints} DOC "qmlplugindump of Qt 5")
        if(NOT PALLORA_QMLPLUGINDUMP)
            message(FATAL_ERROR "qmlplugindump not found (Debian: qtdeclarative5-dev-tools); it writes "
                "the type information of the QML modules")
        endif()
    endif()
    get_property(preload_known GLOBAL PROPERTY _PALLORA_SANITIZER_PRELOAD SET)
    if(NOT preload_known)
        _pallora_sanitizer_preload(preload)
        set_property(GLOBAL PROPERTY _PALLORA_SANITIZER_PRELOAD "${preload}")
    endif()
    get_property(preload GLOBAL PROPERTY _PALLORA_SANITIZER_PRELOAD)
    string(REPLACE ";" ":" preload "${preload}")

    # The dump loads the modules it depends on first and leaves out what they describe. They are the
    # ones given here (Qt Quick when none is named, as qmlplugindump would), not what qmlimportscanner
    # finds: that would follow Qt's own modules into ones Debian packages apart (QtQml needs
    # QtQml.WorkerScript) and fail the dump where they are not installed. A missing one fails the
    # dump; without it qmlplugindump would silently leave out the QML types that import it.
    set(json "")
    set(module_targets "")
    if(NOT ARG_DEPENDS MATCHES "(^|;)QtQuick ")
        set(ARG_DEPENDS "QtQuick 2.0" ${ARG_DEPENDS})
    endif()
    foreach(dep ${ARG_DEPENDS})
        string(REGEX MATCH "^([^ ]+) +([0-9.]+)$" valid "${dep}")
        if(NOT valid)
            message(FATAL_ERROR "${uri}: \"${dep}\" is not \"<module> <version>\"")
        endif()
        string(APPEND json "    { \"name\": \"${CMAKE_MATCH_1}\", \"type\": \"module\", "
            "\"version\": \"${CMAKE_MATCH_2}\" },\n")
        # Our modules are found by their URI at generation time, whichever folder defines them later.
        list(APPEND module_targets "$<TARGET_NAME_IF_EXISTS:PalloraQml::${CMAKE_MATCH_1}>")
    endforeach()
    string(REGEX REPLACE ",\n$" "\n" json "${json}")
    set(dependencies "${CMAKE_CURRENT_BINARY_DIR}/${target}_qmltypes/dependencies.json")
    file(CONFIGURE OUTPUT "${dependencies}" CONTENT "[\n${json}]\n" @ONLY)

    get_filename_component(out_dir "${output}" DIRECTORY)
    get_filename_component(name "${output}" NAME)
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" "-DQMLPLUGINDUMP=${PALLORA_QMLPLUGINDUMP}" "-DURI=${uri}"
            "-DVERSION=${version}" "-DIMPORT_PATH=${PALLORA_QML_OUTPUT_DIR}" "-DDEPENDENCIES=${dependencies}"
            "-DOUTPUT=${output}" "-DPRELOAD=${preload}" "-DPYTHON=${Python3_EXECUTABLE}"
            "-DTWINS=${_PALLORA_QMLTYPES_TWINS}" -P "${_PALLORA_QMLTYPES_SCRIPT}"
        DEPENDS ${target} "${out_dir}/qmldir" "${dependencies}" "${_PALLORA_QMLTYPES_SCRIPT}"
            "${_PALLORA_QMLTYPES_TWINS}" ${module_targets}
        COMMENT "Writing the type information of ${uri} (${name})"
        VERBATIM)
    add_custom_target(${target}_qmltypes ALL DEPENDS "${output}")
endfunction()

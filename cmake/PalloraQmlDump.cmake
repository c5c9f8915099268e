# Writes one QML module's type information file with qmlplugindump. The build runs it as
#   cmake -DQMLPLUGINDUMP=<tool> -DURI=<module> -DVERSION=<version it registers> -DIMPORT_PATH=<build>/qml
#         -DOUTPUT=<file> -DDEPENDENCIES=<modules it depends on, as JSON> [-DPRELOAD=<runtime>:<runtime>]
#         -DPYTHON=<python3> -DTWINS=qmltypes_twins.py -P PalloraQmlDump.cmake
# The file is written only from a dump that succeeded and describes the module; otherwise the build
# stops with the tool's messages and no file is left behind, so no tool reads a stale or empty one.

foreach(var QMLPLUGINDUMP URI VERSION IMPORT_PATH DEPENDENCIES OUTPUT)
    if(NOT ${var})
        message(FATAL_ERROR "PalloraQmlDump.cmake: ${var} is not set")
    endif()
endforeach()

# Offscreen and without a GPU, as on a build machine; only our modules' folder beside Qt's own. The web
# engine (loaded with the web view module) ends the tool at once when run as root with its sandbox.
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QT_QUICK_BACKEND} software)
set(ENV{QTWEBENGINE_DISABLE_SANDBOX} 1)
set(ENV{QML2_IMPORT_PATH} "${IMPORT_PATH}")
set(ENV{QML_DISABLE_DISK_CACHE} 1)
unset(ENV{QML_IMPORT_PATH})
# A sanitized plugin needs its runtimes in the unsanitized tool, loaded before anything else.
if(PRELOAD)
    set(ENV{LD_PRELOAD} "${PRELOAD}")
    set(ENV{ASAN_OPTIONS} "detect_leaks=0")
endif()

file(REMOVE "${OUTPUT}")
# -noinstantiate: the C++ types are described from their registrations alone, so none is created (no
# database, device or web engine is touched) and the file is the same on every run.
execute_process(COMMAND "${QMLPLUGINDUMP}" -nonrelocatable -noinstantiate -dependencies "${DEPENDENCIES}"
        "${URI}" "${VERSION}"
    OUTPUT_VARIABLE types
    ERROR_VARIABLE errors
    RESULT_VARIABLE result
    TIMEOUT 120)

string(REPLACE "." "\\." uri_pattern "${URI}")
if(result STREQUAL "3")
    # Its import error, often without a word of its own.
    set(problem "qmlplugindump could not import it or a module it depends on (${DEPENDENCIES})")
elseif(NOT result STREQUAL "0")
    set(problem "qmlplugindump ended with ${result}")
elseif(NOT types MATCHES "\nModule {")
    set(problem "qmlplugindump wrote no module description")
elseif(NOT types MATCHES "\"${uri_pattern}/[A-Za-z_]")
    set(problem "qmlplugindump found no type of ${URI}")
endif()
if(problem)
    # The tool's own messages as they came (FATAL_ERROR would rewrap them), then the verdict.
    string(STRIP "${errors}" errors)
    message(NOTICE "qmlplugindump -nonrelocatable -noinstantiate -dependencies ${DEPENDENCIES} "
        "${URI} ${VERSION}\n  with QT_QPA_PLATFORM=offscreen QML2_IMPORT_PATH=${IMPORT_PATH} "
        "LD_PRELOAD=${PRELOAD}\n${errors}")
    message(FATAL_ERROR "Cannot write the type information of ${URI} (${OUTPUT}): ${problem}.")
endif()

file(WRITE "${OUTPUT}.tmp" "${types}")
# An export that two types list (an uncreatable twin and its namesake) goes to the one the engine gives.
string(REGEX MATCHALL "exports: \\[[^]]*\\]" export_lists "${types}")
string(REGEX MATCHALL "\"[^\"]+\"" exports "${export_lists}")
list(LENGTH exports count)
list(REMOVE_DUPLICATES exports)
list(LENGTH exports distinct)
if(NOT count EQUAL distinct)
    if(NOT PYTHON)
        message(FATAL_ERROR "Python 3 is needed to write the type information of ${URI}")
    endif()
    execute_process(COMMAND "${PYTHON}" "${TWINS}" "${OUTPUT}.tmp" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        file(REMOVE "${OUTPUT}.tmp")
        message(FATAL_ERROR "Cannot write the type information of ${URI}: ${TWINS} ended with ${result}")
    endif()
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")

# Install rules: the layout of Debian's Qt 5 add-ons, under any prefix ("cmake --install build --prefix P").
# Every destination is relative to the prefix and every run path relative to the file that carries it
# ($ORIGIN), so an installed tree works wherever it is moved. The build tree keeps its own absolute run
# paths; installing rewrites them.
#
#   P/bin/                                   the programs
#   P/lib/<multiarch>/                       the shared libraries the modules and programs link (SONAME)
#   P/lib/<multiarch>/qt5/qml/<URI path>/    the QML modules: plugin, qmldir, plugins.qmltypes, QML files
#   P/lib/<multiarch>/qt5/plugins/<kind>/    Qt plugins (the geo services provider)
#   P/share/applications, P/share/icons      desktop entries and their hicolor icons
#
# Only what these rules name is installed: the benchmarks, fuzz programs, tests and their libraries never.

# Debian's multiarch folder whatever the prefix (GNUInstallDirs picks it only for /usr, and the prefix may
# be given only when installing).
if(NOT DEFINED CMAKE_INSTALL_LIBDIR AND CMAKE_LIBRARY_ARCHITECTURE)
    set(CMAKE_INSTALL_LIBDIR "lib/${CMAKE_LIBRARY_ARCHITECTURE}" CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)
set(PALLORA_QML_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/qt5/qml" CACHE PATH
    "QML modules' folder, relative to the installation prefix (Qt's own: qmake -query QT_INSTALL_QML)")
set(PALLORA_QT_PLUGIN_INSTALL_DIR "${CMAKE_INSTALL_LIBDIR}/qt5/plugins" CACHE PATH
    "Qt plugins' folder, relative to the installation prefix (Qt's own: qmake -query QT_INSTALL_PLUGINS)")

# A destination as an absolute path, for comparing folders: relative ones under a stand-in prefix, since
# the real one may be chosen only when installing.
function(_pallora_install_path out_var dir)
    if(IS_ABSOLUTE "${dir}")
        set(${out_var} "${dir}" PARENT_SCOPE)
    else()
        set(${out_var} "/prefix/${dir}" PARENT_SCOPE)
    endif()
endfunction()

# Gives <target>, installed into <destination>, the run path to the installed libraries from there.
function(_pallora_install_rpath target destination)
    _pallora_install_path(from "${destination}")
    _pallora_install_path(to "${CMAKE_INSTALL_LIBDIR}")
    # An absolute folder beside relative ones: compare under the configured prefix instead.
    if(IS_ABSOLUTE "${destination}" AND NOT IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
        set(to "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}")
    elseif(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" AND NOT IS_ABSOLUTE "${destination}")
        set(from "${CMAKE_INSTALL_PREFIX}/${destination}")
    endif()
    file(RELATIVE_PATH relative "${from}" "${to}")
    string(REGEX REPLACE "/$" "" relative "${relative}")
    if(relative)
        set(rpath "$ORIGIN/${relative}")
    else()
        set(rpath "$ORIGIN")
    endif()
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "${rpath}")
    set_property(GLOBAL APPEND PROPERTY PALLORA_INSTALLED_TARGETS ${target})
endfunction()

# _pallora_install_qml_module(<plugin target> <URI path> FILES ...)
# The module's plugin and FILES (qmldir, type information, QML files) into its folder under the QML modules'
# folder.
function(_pallora_install_qml_module target uri_path)
    cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
    set(destination "${PALLORA_QML_INSTALL_DIR}/${uri_path}")
    install(TARGETS ${target} LIBRARY DESTINATION "${destination}")
    install(FILES ${ARG_FILES} DESTINATION "${destination}")
    _pallora_install_rpath(${target} "${destination}")
endfunction()

# pallora_install_program(<target>)
# A program into the programs' folder.
function(pallora_install_program target)
    install(TARGETS ${target} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
    _pallora_install_rpath(${target} "${CMAKE_INSTALL_BINDIR}")
endfunction()

# pallora_install_qt_plugin(<target> <kind>)
# A Qt plugin into the <kind> folder of the Qt plugins' folder, where Qt looks for plugins of that kind.
function(pallora_install_qt_plugin target kind)
    set(destination "${PALLORA_QT_PLUGIN_INSTALL_DIR}/${kind}")
    install(TARGETS ${target} LIBRARY DESTINATION "${destination}")
    _pallora_install_rpath(${target} "${destination}")
endfunction()

# The shared libraries of ours that <target> loads, directly or through the libraries it links.
function(_pallora_linked_shared_libraries out_var target)
    set(found "")
    set(queue ${target})
    set(seen ${target})
    while(queue)
        list(POP_FRONT queue current)
        get_target_property(type ${current} TYPE)
        set(links "")
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(links ${current} LINK_LIBRARIES)
        endif()
        get_target_property(interface_links ${current} INTERFACE_LINK_LIBRARIES)
        foreach(link ${links} ${interface_links})
            # A static library's own links come wrapped; links made from another folder carry its marker.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(link MATCHES "^::@" OR NOT TARGET "${link}" OR link IN_LIST seen)
                continue()
            endif()
            get_target_property(aliased ${link} ALIASED_TARGET)
            if(aliased)
                set(link ${aliased})
            endif()
            get_target_property(imported ${link} IMPORTED)
            if(imported OR link IN_LIST seen)
                continue()
            endif()
            list(APPEND seen ${link})
            list(APPEND queue ${link})
            get_target_property(link_type ${link} TYPE)
            if(link_type STREQUAL "SHARED_LIBRARY")
                list(APPEND found ${link})
            endif()
        endforeach()
    endwhile()
    set(${out_var} ${found} PARENT_SCOPE)
endfunction()

# pallora_install_linked_libraries()
# Called once every target is declared: installs each shared library of ours that an installed module,
# program or plugin links, with the product version in its name (SONAME libName.so.<major>), beside the
# others in the libraries' folder. No development link (libName.so): no library is public.
function(pallora_install_linked_libraries)
    get_property(installed GLOBAL PROPERTY PALLORA_INSTALLED_TARGETS)
    set(libraries "")
    foreach(target ${installed})
        _pallora_linked_shared_libraries(linked ${target})
        list(APPEND libraries ${linked})
    endforeach()
    list(REMOVE_DUPLICATES libraries)
    foreach(library ${libraries})
        set_target_properties(${library} PROPERTIES
            VERSION "${PROJECT_VERSION}"
            SOVERSION "${PROJECT_VERSION_MAJOR}")
        install(TARGETS ${library} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}" NAMELINK_SKIP)
        _pallora_install_rpath(${library} "${CMAKE_INSTALL_LIBDIR}")
    endforeach()
endfunction()

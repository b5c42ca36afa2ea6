# AUTOMOC through a wrapper that hands moc only the project's include folders
# (see pdv-moc.sh.in). pdv_use_project_moc() sets it on every target below a
# folder; the top level calls it once all targets exist.
if(CMAKE_HOST_UNIX)
    get_target_property(PDV_REAL_MOC Qt6::moc IMPORTED_LOCATION)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/pdv-moc.sh.in ${PROJECT_BINARY_DIR}/pdv-moc.sh
        @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endif()

function(pdv_use_project_moc dir)
    if(NOT CMAKE_HOST_UNIX)
        return()
    endif()
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${PROJECT_BINARY_DIR}/pdv-moc.sh)
        endif()
    endforeach()
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        pdv_use_project_moc(${subdir})
    endforeach()
endfunction()

# Headers nearly every file of a lower layer reads, compiled once: the first
# library that asks builds them, and the others (with the same definitions and
# flags, which GCC checks) reuse that build.
function(pdv_precompile_core_headers target)
    get_property(owner GLOBAL PROPERTY PDV_CORE_HEADERS_OWNER)
    if(owner)
        target_precompile_headers(${target} REUSE_FROM ${owner})
        return()
    endif()
    set_property(GLOBAL PROPERTY PDV_CORE_HEADERS_OWNER ${target})
    target_precompile_headers(${target} PRIVATE
        <QByteArray>
        <QDateTime>
        <QList>
        <QObject>
        <QString>
        <optional>
        <string>
        <vector>
        "${PROJECT_SOURCE_DIR}/src/platform/json_instances.h")
endfunction()

# A library compiled in unity batches when PDV_UNITY_BUILD is on: its sources
# then share one translation unit per batch, so their file-local names must
# differ. GCC takes the batched files for headers and would warn of every
# file-local type in a coroutine frame.
function(pdv_unity_batches target)
    if(PDV_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 32)
        target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    endif()
    # Once the folder has listed all the library's sources and their properties
    # (a deferred call reads its arguments when it runs, hence the EVAL).
    cmake_language(EVAL CODE "cmake_language(DEFER CALL _pdv_unity_check_library [[${target}]])")
endfunction()

# Where the batches of a library fall moves with every file added, so a name
# that two of its files share breaks the build only once they meet. The target
# pdv_unity_check compiles each batched library as one batch of all its
# batched files, syntax only: it fails on any such name at once.
if(NOT TARGET pdv_unity_check)
    add_custom_target(pdv_unity_check)
endif()

function(_pdv_unity_check_library target)
    set(check ${target}_unity_check)
    get_target_property(sources ${target} SOURCES)
    set(batched)
    foreach(source IN LISTS sources)
        if(NOT source MATCHES "\\.(cpp|cxx|cc)$")
            continue()
        endif()
        get_source_file_property(skip ${source} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
        get_source_file_property(generated ${source} TARGET_DIRECTORY ${target} GENERATED)
        if(NOT skip AND NOT generated)
            list(APPEND batched ${source})
        endif()
    endforeach()
    add_library(${check} OBJECT EXCLUDE_FROM_ALL ${batched})
    # The library's own flags, folders and definitions, and those of what it links.
    foreach(property IN ITEMS INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS)
        get_target_property(value ${target} ${property})
        if(NOT value)
            set(value "")
        endif()
        set_property(TARGET ${check} PROPERTY ${property} "${value}")
    endforeach()
    get_target_property(libraries ${target} LINK_LIBRARIES)
    if(libraries)
        target_link_libraries(${check} PRIVATE ${libraries})
    endif()
    # The library's moc output, read through its include folder.
    get_target_property(automoc ${target} AUTOMOC)
    if(automoc)
        get_target_property(binary_dir ${target} BINARY_DIR)
        target_include_directories(${check} PRIVATE ${binary_dir}/${target}_autogen/include)
        add_dependencies(${check} ${target}_autogen)
    endif()
    # The library's precompiled header, which its build then reuses.
    get_target_property(headers_owner ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    get_target_property(headers ${target} PRECOMPILE_HEADERS)
    if(headers_owner)
        target_precompile_headers(${check} REUSE_FROM ${headers_owner})
    elseif(headers)
        target_precompile_headers(${check} REUSE_FROM ${target})
    endif()
    set_target_properties(${check} PROPERTIES
        AUTOMOC OFF AUTOUIC OFF AUTORCC OFF
        UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0
        CXX_COMPILER_LAUNCHER "")
    target_compile_options(${check} PRIVATE -fsyntax-only $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    add_dependencies(pdv_unity_check ${check})
endfunction()

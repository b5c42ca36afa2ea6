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
endfunction()

# Builds each probe (PROBES: target=header ...) and expects the compiler to stop
# at its header: not found, or stopped by the guard of the lower layers.
foreach(entry IN LISTS PROBES)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 probe)
    list(GET entry 1 header)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(REPLACE "." "[.]" header_pattern "${header}")
    if(result EQUAL 0)
        message(SEND_ERROR "<${header}> compiles in this layer (${probe})")
    elseif(NOT output MATCHES "${header_pattern}: No such file or directory|Qt (Gui|Widgets) is for the application layer only")
        message(SEND_ERROR "${probe} failed for another reason than <${header}>:\n${output}")
    else()
        message(STATUS "<${header}>: stopped")
    endif()
endforeach()

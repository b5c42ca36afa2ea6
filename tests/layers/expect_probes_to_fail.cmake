# Builds every probe (PROBES: target=header ...) in one build that keeps going
# past failures, and expects the compiler to stop each probe at its header: not
# found, or stopped by the guard of the lower layers.
set(targets)
foreach(entry IN LISTS PROBES)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 probe)
    list(APPEND targets ${probe})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${targets} -- -k 0
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
    message(FATAL_ERROR "every probe compiled:\n${output}")
endif()

# Ninja prints each failed step as "FAILED: <its outputs>" followed by what the
# compiler said; a probe's part runs to the next failure.
string(REPLACE "FAILED: " ";FAILED: " parts "${output}")
foreach(entry IN LISTS PROBES)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 probe)
    list(GET entry 1 header)
    string(REPLACE "." "[.]" header_pattern "${header}")
    set(said "")
    foreach(part IN LISTS parts)
        if(part MATCHES "^FAILED: [^\n]*/${probe}[.]dir/")
            set(said "${part}")
        endif()
    endforeach()
    if(said STREQUAL "")
        message(SEND_ERROR "<${header}> compiles in this layer (${probe})")
    elseif(NOT said MATCHES "${header_pattern}: No such file or directory|Qt (Gui|Widgets) is for the application layer only")
        message(SEND_ERROR "${probe} failed for another reason than <${header}>:\n${said}")
    else()
        message(STATUS "<${header}>: stopped")
    endif()
endforeach()

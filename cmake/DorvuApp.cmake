# Application code is written in UTF-8 and runs on CP932 bytes.
function(dorvu_application_target target)
    target_compile_options(${target} PRIVATE -fexec-charset=CP932)
    target_link_libraries(${target} PRIVATE dorvu_warnings)
endfunction()

# Resource scripts: an .rc file is compiled by windres into a .res, which is
# embedded in a target as a byte array and its size.
find_program(WINDRES_PROGRAM NAMES x86_64-w64-mingw32-windres windres REQUIRED)

# embed_resources(<target> <script.rc> <symbol>
#                       [ICONS <picture.txt>...] [CURSORS <picture.txt>...] [DEPENDS <file>...])
#
# Each picture (tools/icon-from-text) becomes <name>.ico or <name>.cur beside the
# .res, where the script finds it. The target gets <symbol> (the image) and
# <symbol>_size (an unsigned long).
function(embed_resources target script symbol)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "ICONS;CURSORS;DEPENDS")
    set(out ${CMAKE_CURRENT_BINARY_DIR}/${symbol})
    file(MAKE_DIRECTORY ${out})
    get_filename_component(script_dir ${script} DIRECTORY)
    set(api_include ${PROJECT_SOURCE_DIR}/platform/include)

    set(pictures)
    foreach(kind ICONS CURSORS)
        if(kind STREQUAL ICONS)
            set(ext ico)
            set(mode)
        else()
            set(ext cur)
            set(mode --cursor)
        endif()
        foreach(picture ${arg_${kind}})
            get_filename_component(name ${picture} NAME_WE)
            set(file ${out}/${name}.${ext})
            add_custom_command(OUTPUT ${file}
                COMMAND icon-from-text ${mode} ${picture} ${file}
                DEPENDS icon-from-text ${picture}
                COMMENT "Drawing ${name}.${ext}"
                VERBATIM)
            list(APPEND pictures ${file})
        endforeach()
    endforeach()

    # windres preprocesses with the host C compiler; RC_INVOKED hides everything
    # but the constants of windows.h.
    set(res ${out}/${symbol}.res)
    get_filename_component(script_name ${script} NAME)
    add_custom_command(OUTPUT ${res}
        COMMAND ${WINDRES_PROGRAM}
            --preprocessor=${CMAKE_C_COMPILER}
            --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
            -I ${api_include} -I ${script_dir} -I ${out}
            -O res -o ${res} ${script}
        WORKING_DIRECTORY ${out}
        DEPENDS ${script} ${api_include}/windows.h ${pictures} ${arg_DEPENDS}
        COMMENT "Compiling ${script_name}"
        VERBATIM)

    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(long_directive .quad)
    else()
        set(long_directive .long)
    endif()
    set(embed ${out}/${symbol}_embed.S)
    file(CONFIGURE OUTPUT ${embed} CONTENT [=[
/* Generated: embeds @script_name@. */
    .section .rodata
    .balign 16
    .globl @symbol@
    .type @symbol@, @object
@symbol@:
    .incbin "@res@"
@symbol@_end:
    .size @symbol@, @symbol@_end - @symbol@
    .balign 8
    .globl @symbol@_size
    .type @symbol@_size, @object
@symbol@_size:
    @long_directive@ @symbol@_end - @symbol@
    .size @symbol@_size, . - @symbol@_size
    .section .note.GNU-stack,"",@progbits
]=] @ONLY)
    set_source_files_properties(${embed} PROPERTIES OBJECT_DEPENDS ${res})
    target_sources(${target} PRIVATE ${embed})
    add_custom_target(${symbol}_res DEPENDS ${res})
    add_dependencies(${target} ${symbol}_res)
endfunction()

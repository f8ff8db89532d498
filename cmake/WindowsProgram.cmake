# A Windows 3.0 program on the platform: its .rc and its sources become an executable.
include(${CMAKE_CURRENT_LIST_DIR}/EmbedResources.cmake)
include(CheckLinkerFlag)

set(startup_functions ${CMAKE_CURRENT_LIST_DIR}/startup-functions.txt)
# First the C runtime's start code (_start and its neighbours, in the crt files' plain .text),
# then the listed sections, then what the linker's own .text takes, in its order.
set(startup_order_template [=[
/* Generated from cmake/startup-functions.txt: the code run at start, laid out first. */
SECTIONS
{
  .text :
  {
    *crt1.o(.text)
    *crtbegin*.o(.text)
@statements@    *(.text.unlikely .text.*_unlikely .text.unlikely.*)
    *(.text.exit .text.exit.*)
    *(.text.startup .text.startup.*)
    *(.text.hot .text.hot.*)
    *(SORT(.text.sorted.*))
    *(.text .stub .text.* .gnu.linkonce.t.*)
  }
}
INSERT BEFORE .text;
]=])

# A linker script that lays out the input sections named in startup-functions.txt (the code a
# program runs from its start to its first frame, made by scripts/startup-order) together, in
# the list's order, at the head of .text: the start then maps a few blocks of the program's text
# instead of nearly all of it. INSERT keeps the linker's own script for the rest; this .text
# takes every code section, so the linker's own .text is left empty and dropped, and the program
# keeps one .text (valgrind reads symbols only there). Sets <out_var> to the script, or to
# nothing where the list is missing or the linker does not take such a script (gold, lld, mold):
# the link then goes on as it would without.
function(startup_order_script out_var)
    set(${out_var} "" PARENT_SCOPE)
    if(NOT DORVU_STARTUP_ORDER)
        return()
    endif()
    # The build looks again whether the list is there, and configures again when it changes.
    file(GLOB list CONFIGURE_DEPENDS ${startup_functions})
    if(NOT list)
        return()
    endif()
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${list})
    set(script ${PROJECT_BINARY_DIR}/startup-order.ld)
    if(script MATCHES ",")
        return()
    endif()
    # Asked again when the compiler or the link flags change (another linker).
    string(TOUPPER "${CMAKE_BUILD_TYPE}" type)
    string(MD5 linker "${CMAKE_CXX_COMPILER};${CMAKE_EXE_LINKER_FLAGS};${CMAKE_EXE_LINKER_FLAGS_${type}}")
    string(SUBSTRING ${linker} 0 8 linker)
    set(takes_script DORVU_LINKER_TEXT_ORDER_${linker})
    if(NOT DEFINED CACHE{${takes_script}})
        set(probe ${PROJECT_BINARY_DIR}/CMakeFiles/startup-order-probe.ld)
        set(statements "    *(.text.main)\n")
        file(CONFIGURE OUTPUT ${probe} CONTENT "${startup_order_template}" @ONLY)
        check_linker_flag(CXX "LINKER:-T,${probe}" ${takes_script})
    endif()
    if(NOT ${takes_script})
        return()
    endif()
    # One statement per name: a statement places what it matches in the order of the input.
    # A name that is not a plain section name is passed over, so no list can break the link.
    file(STRINGS ${list} names REGEX "^\\.text")
    set(statements "")
    foreach(name IN LISTS names)
        if(name MATCHES "^[.A-Za-z0-9_$]+$")
            string(APPEND statements "    *(${name})\n")
        endif()
    endforeach()
    file(CONFIGURE OUTPUT ${script} CONTENT "${startup_order_template}" @ONLY)
    set(${out_var} ${script} PARENT_SCOPE)
endfunction()

# Code written as Windows 3.0 C: UTF-8 sources whose texts are CP932 bytes at run time.
function(windows_code target)
    target_compile_options(${target} PRIVATE -fexec-charset=CP932)
    target_link_libraries(${target} PRIVATE project_warnings)
endfunction()

# add_windows_program(<target>
#     NAME <MODULE>            the module name, capitals, digits and _: the prefix of the
#                              program's settings in the environment (<MODULE>_DISPLAY, ...)
#     TITLE <text>             how the host names it: its window's title, its messages
#     RC <script.rc> [ICONS <picture.txt>...] [CURSORS <picture.txt>...] [RC_DEPENDS <file>...]
#     SOURCES <file>...        the program: Windows 3.0 C on <windows.h>, with its WinMain
#     [INCLUDES <dir>...]      include folders of the program, for its tests too
#     [LIBRARIES <target>...]  what the program links besides the platform
#     [ENTRY <file>])          a host entry (main) of its own, host-side C++, which calls
#                              platform::RunWindowsProgram; without it the platform's passes
#                              every argument to WinMain
#
# Makes <target> (the executable), <target>_program (the sources, a static library) and
# <target>_module (the program's declaration and its resources, an object library); a test
# links the last two to run the program in-process. The pictures are drawn as in
# embed_resources.
function(add_windows_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "NAME;TITLE;RC;ENTRY"
                          "ICONS;CURSORS;RC_DEPENDS;SOURCES;INCLUDES;LIBRARIES")
    if(NOT arg_NAME MATCHES "^[A-Z][A-Z0-9_]*$")
        message(FATAL_ERROR "add_windows_program(${target}): NAME must be capitals, digits and _")
    endif()
    if(NOT arg_TITLE OR arg_TITLE MATCHES "[\"\\\\]")
        message(FATAL_ERROR "add_windows_program(${target}): TITLE is needed, without \" or \\")
    endif()
    if(NOT arg_RC OR NOT arg_SOURCES)
        message(FATAL_ERROR "add_windows_program(${target}): RC and SOURCES are needed")
    endif()

    # The declaration: what kernel/module.h reads as windows_module.
    set(resources ${target}_resources)
    add_library(${target}_module OBJECT)
    embed_resources(${target}_module ${arg_RC} ${resources}
        ICONS ${arg_ICONS} CURSORS ${arg_CURSORS} DEPENDS ${arg_RC_DEPENDS})
    set(module_name ${arg_NAME})
    set(module_title ${arg_TITLE})
    set(declaration ${CMAKE_CURRENT_BINARY_DIR}/${target}_module.cpp)
    file(CONFIGURE OUTPUT ${declaration} CONTENT [=[
// Generated by add_windows_program: what @target@ declares about itself.
#include "kernel/module.h"

extern "C" {
extern const unsigned char @resources@[];
extern const unsigned long @resources@_size;
extern const platform::module::Definition windows_module;
const platform::module::Definition windows_module = {"@module_name@", "@module_title@",
                                                     @resources@, &@resources@_size};
}
]=] @ONLY)
    target_sources(${target}_module PRIVATE ${declaration})
    target_link_libraries(${target}_module PRIVATE platform project_warnings)

    add_library(${target}_program STATIC ${arg_SOURCES})
    target_include_directories(${target}_program PUBLIC ${arg_INCLUDES})
    target_link_libraries(${target}_program PUBLIC ${arg_LIBRARIES} platform)
    windows_code(${target}_program)

    if(arg_ENTRY)
        add_executable(${target} ${arg_ENTRY})
        target_link_libraries(${target} PRIVATE project_warnings)
    else()
        add_executable(${target} $<TARGET_OBJECTS:platform_main>)
    endif()
    # Every display backend the platform was built with registers itself when linked in.
    get_property(backends GLOBAL PROPERTY platform_display_backends)
    target_link_libraries(${target} PRIVATE platform_host ${target}_program ${target}_module
                                            ${arg_LIBRARIES} platform ${backends})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    # The C++ runtime linked in: the dynamic linker then has no libstdc++ to relocate at start;
    # only the libraries used are loaded (the driver always names libm, which nothing needs);
    # only the code used is kept (fewer pages of code mapped at start).
    if(NOT DORVU_SANITIZE)
        target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed
                            -Wl,--gc-sections)
        # The code run at start together at the head of the text (a section per function is
        # only made outside sanitizer builds).
        startup_order_script(script)
        if(script)
            target_link_options(${target} PRIVATE "LINKER:-T,${script}")
            set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
        endif()
    endif()
endfunction()

# Assembles 6502 sources into 2600 cartridge images with dasm.
#
#   vexmor_add_cartridges(TARGET <name> OUTPUT_DIR <dir> SOURCES a.asm b.asm ...)
#
# Each source becomes <dir>/<stem>.bin with its symbol file <dir>/<stem>.sym and its listing
# <dir>/<stem>.lst beside it,
# assembled with the project's own equates in asm/ on the include path. The custom target
# <name> depends on all of them.
find_program(DASM_EXECUTABLE dasm REQUIRED)

function(vexmor_add_cartridges)
    cmake_parse_arguments(CART "" "TARGET;OUTPUT_DIR" "SOURCES" ${ARGN})
    set(outputs)
    file(MAKE_DIRECTORY ${CART_OUTPUT_DIR})
    file(GLOB include_files ${PROJECT_SOURCE_DIR}/asm/*.inc)
    foreach(source ${CART_SOURCES})
        get_filename_component(stem ${source} NAME_WE)
        get_filename_component(source_path ${source} ABSOLUTE)
        set(bin ${CART_OUTPUT_DIR}/${stem}.bin)
        set(sym ${CART_OUTPUT_DIR}/${stem}.sym)
        add_custom_command(
            OUTPUT ${bin} ${sym} ${CART_OUTPUT_DIR}/${stem}.lst
            COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/assemble.sh ${source_path} ${bin} ${sym}
                    ${PROJECT_SOURCE_DIR}/asm
            DEPENDS ${source_path} ${include_files} ${PROJECT_SOURCE_DIR}/cmake/assemble.sh
            COMMENT "Assembling ${stem}.bin"
            VERBATIM)
        list(APPEND outputs ${bin})
    endforeach()
    add_custom_target(${CART_TARGET} ALL DEPENDS ${outputs})
endfunction()

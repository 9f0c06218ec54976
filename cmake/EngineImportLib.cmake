# The engine library exports its functions by their bare names (standard calling convention with the @N
# decoration removed, as the engine has always shipped). The compiler calls them by their decorated names, so
# callers link `cvburner16_imp`: an import library made from the linker's export list that maps each decorated
# name to its bare export.
set(CVB_EXPORTS ${CMAKE_BINARY_DIR}/cvburner16.exports.def)
set(CVB_IMPORTS ${CMAKE_BINARY_DIR}/cvburner16.imports.def)
set(CVB_IMPLIB ${CMAKE_BINARY_DIR}/libcvburner16_imp.a)
target_link_options(cvburner16 PRIVATE -Wl,--kill-at,--output-def,${CVB_EXPORTS})
find_program(CV_DLLTOOL NAMES ${TRIPLE}-dlltool REQUIRED)
add_custom_command(OUTPUT ${CVB_IMPLIB}
    COMMAND sed -E "s/^[[:space:]]*[A-Za-z0-9_]+ = ([A-Za-z0-9_@]+).*/\\1/" ${CVB_EXPORTS} > ${CVB_IMPORTS}
    COMMAND ${CV_DLLTOOL} -k -d ${CVB_IMPORTS} -l ${CVB_IMPLIB} -D cvburner16.dll
    DEPENDS cvburner16 $<TARGET_FILE:cvburner16>
    BYPRODUCTS ${CVB_IMPORTS}
    VERBATIM)
add_custom_target(cvburner16_implib DEPENDS ${CVB_IMPLIB})
add_library(cvburner16_imp INTERFACE)
add_dependencies(cvburner16_imp cvburner16_implib)
target_link_libraries(cvburner16_imp INTERFACE ${CVB_IMPLIB})
target_include_directories(cvburner16_imp INTERFACE ${PROJECT_SOURCE_DIR}/engine)

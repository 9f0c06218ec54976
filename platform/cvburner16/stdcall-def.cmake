# Turns the export list the linker writes ("Name = Name@N @ordinal") into one that names the decorated
# symbols ("Name@N"), so dlltool -k builds an import library whose decorated symbols import the bare names.
file(STRINGS "${IN}" lines)
set(out "LIBRARY cvburner16.dll\nEXPORTS\n")
foreach(line IN LISTS lines)
    if(line MATCHES "^[ \t]*[A-Za-z_0-9]+ = ([A-Za-z_0-9]+@[0-9]+)")
        string(APPEND out "    ${CMAKE_MATCH_1}\n")
    endif()
endforeach()
file(WRITE "${OUT}" "${out}")

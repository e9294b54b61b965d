# Files installed compressed, as Debian wants man pages and changelogs:
# vekshell_gzip(<file> <variable>) adds the rule that writes <file>.gz into the
# current build folder at its highest compression, with no name or time stamp in
# it, so a rebuild gives the same bytes; <variable> is set to its path.
find_program(VEKSHELL_GZIP gzip REQUIRED)

function(vekshell_gzip file variable)
  get_filename_component(name ${file} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND sh -c "\"$0\" -9nc \"$1\" > \"$2\"" ${VEKSHELL_GZIP} ${file} ${compressed}
    DEPENDS ${file}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(${variable} ${compressed} PARENT_SCOPE)
endfunction()

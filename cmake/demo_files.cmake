# The files of the demo catalogue as shipped: the ones git tracks in examples/demo,
# so whatever a run of the demo left beside them (a program's log) is never copied.
# Outside a checkout, or without git, the folder holds only what was shipped, and
# all of it is taken.

# Sets `out` to the shipped files of `folder`, relative to it, sorted.
function(vekshell_shipped_files folder out)
  set(files "")
  if(NOT DEFINED GIT_EXECUTABLE)
    find_program(GIT_EXECUTABLE git)
  endif()
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -c core.quotePath=off ls-files -- .
                    WORKING_DIRECTORY ${folder}
                    RESULT_VARIABLE status OUTPUT_VARIABLE listed ERROR_QUIET)
    if(status EQUAL 0)
      string(REPLACE "\n" ";" files "${listed}")
      list(FILTER files EXCLUDE REGEX "^$")
    endif()
  endif()
  if(NOT files)
    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${folder} ${folder}/*)
  endif()
  list(SORT files)
  set(${out} "${files}" PARENT_SCOPE)
endfunction()

# Writes the list, one name a line, touching the file only when it changes.
function(vekshell_write_file_list files list_file)
  string(REPLACE ";" "\n" text "${files}")
  set(text "${text}\n")
  if(EXISTS ${list_file})
    file(READ ${list_file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${list_file} "${text}")
endfunction()

# cmake -DFROM=folder -DLIST=file -DTO=folder -P copy_demo.cmake
# Makes TO anew with the files named in LIST (one a line, relative to FROM), their
# modes kept: every run of the demo starts from the catalogue as shipped.
if(NOT FROM OR NOT LIST OR NOT TO)
  message(FATAL_ERROR "copy_demo.cmake needs FROM, LIST and TO")
endif()
file(STRINGS ${LIST} files)
if(NOT files)
  message(FATAL_ERROR "${LIST} names no file")
endif()
file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO})
foreach(name IN LISTS files)
  get_filename_component(folder ${name} DIRECTORY)
  file(COPY ${FROM}/${name} DESTINATION ${TO}/${folder})
endforeach()

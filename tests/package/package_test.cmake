# The Debian package of a built tree, made by cpack as `make deb` makes it but into
# a folder of this test (WORK), so it never meets a package being made meanwhile;
# cpack only installs, it builds nothing (see the top CMakeLists.txt). The test
# reads the control fields and file list with dpkg-deb, unpacks the package into
# WORK/root and runs the unpacked programs. Every command has a deadline.
#
#   cmake -DBUILD_TREE=... -DWORK=... -DVERSION=... -DDEMO=... -DMAN=... -DCPACK=...
#         -DREADELF=... -DGZIP=... -DSTATIC_SHELL=ON|OFF -P package_test.cmake
cmake_minimum_required(VERSION 3.20)

find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
  message("package test skipped: dpkg-deb is missing (tools/ensure-deps check installs it)")
  return()
endif()

set(failures "")
macro(fail text)
  string(APPEND failures "${text}\n")
endmacro()

# run(<variable> <seconds> <command...>): the command's standard output; a
# failure, its time-out among them, ends the test with what it said.
function(run variable seconds)
  execute_process(COMMAND ${ARGN} TIMEOUT ${seconds} RESULT_VARIABLE status OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT status STREQUAL "0")
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}: ${status}\n${out}${err}")
  endif()
  set(${variable} "${out}" PARENT_SCOPE)
endfunction()

function(field variable name)
  run(value 30 ${DPKG_DEB} --field ${package} ${name})
  string(REGEX REPLACE "\n$" "" value "${value}")
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
run(ignored 240 ${CPACK} -G DEB --config ${BUILD_TREE}/CPackConfig.cmake -B ${WORK})
run(architecture 30 dpkg --print-architecture)
string(STRIP "${architecture}" architecture)

# One package, named as Debian names packages.
set(package ${WORK}/vekshell_${VERSION}_${architecture}.deb)
file(GLOB made ${WORK}/*.deb)
if(NOT made STREQUAL package)
  message(FATAL_ERROR "cpack made '${made}', not ${package}")
endif()

# Control fields.
set(expected_fields Package vekshell Version ${VERSION} Architecture ${architecture} Recommends dosbox)
while(expected_fields)
  list(POP_FRONT expected_fields name expected)
  field(value ${name})
  if(NOT value STREQUAL expected)
    fail("${name}: '${value}', expected '${expected}'")
  endif()
endwhile()
field(description Description)
if(NOT description MATCHES "^[^\n ][^\n]*\n [^\n ][^\n]*$")
  fail("Description is not a summary and one line:\n${description}")
endif()

# Unpacked, for the programs' own libraries and the files' contents.
set(root ${WORK}/root)
run(ignored 60 ${DPKG_DEB} -x ${package} ${root})

# Depends as dpkg-shlibdeps finds it: versioned, and naming the package of every
# library a program of the package loads (the table gives the ones the programs
# can load: a statically linked shell loads none).
field(depends Depends)
if(NOT depends MATCHES "(^|, )libc6 \\(>= [0-9]")
  fail("Depends lacks a versioned libc6: '${depends}'")
endif()
string(REGEX REPLACE " *\\([^)]*\\)" "" depends_names "${depends}")
string(REGEX REPLACE " *[,|] *" ";" depends_names "${depends_names}")
set(library_packages libc.so.6 libc6 libm.so.6 libc6 libstdc++.so.6 libstdc++6 libgcc_s.so.1 libgcc-s1
    libncursesw.so.6 libncursesw6 libtinfo.so.6 libtinfo6)
foreach(program vekshell vekcheck vekconv)
  run(dynamic 30 ${READELF} --dynamic --wide ${root}/usr/bin/${program})
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" needed "${dynamic}")
  if(program STREQUAL "vekshell" AND STATIC_SHELL AND needed)
    fail("vekshell was to be linked statically but loads ${needed}")
  endif()
  foreach(entry IN LISTS needed)
    string(REGEX REPLACE "Shared library: \\[(.*)\\]" "\\1" library "${entry}")
    list(FIND library_packages ${library} at)
    if(at GREATER_EQUAL 0)
      math(EXPR at "${at} + 1")
      list(GET library_packages ${at} library_package)
      list(FIND depends_names ${library_package} found)
      if(found LESS 0)
        fail("${program} loads ${library}, but Depends lacks ${library_package}: '${depends}'")
      endif()
    endif()
  endforeach()
endforeach()

# The file list: every entry owned by root, the modes Debian expects, and exactly
# the files the package is to hold.
set(expected_files
    ./usr/bin/vekshell:-rwxr-xr-x ./usr/bin/vekcheck:-rwxr-xr-x ./usr/bin/vekconv:-rwxr-xr-x
    ./usr/share/man/man1/vekshell.1.gz:-rw-r--r-- ./usr/share/man/man1/vekcheck.1.gz:-rw-r--r--
    ./usr/share/man/man1/vekconv.1.gz:-rw-r--r--
    ./usr/share/doc/vekshell/copyright:-rw-r--r-- ./usr/share/doc/vekshell/changelog.gz:-rw-r--r--)
if(STATIC_SHELL)
  list(APPEND expected_files ./usr/share/lintian/overrides/vekshell:-rw-r--r--)
endif()
# The demo as in the source tree, its start files executable, without its generator.
run(executables 30 find . -type f -perm -u=x WORKING_DIRECTORY ${DEMO})
string(REPLACE "\n" ";" executables "${executables}")
file(GLOB_RECURSE demo_files LIST_DIRECTORIES false RELATIVE ${DEMO} ${DEMO}/*)
list(REMOVE_ITEM demo_files make-demo.sh)
foreach(file IN LISTS demo_files)
  list(FIND executables ./${file} executable)
  if(executable GREATER_EQUAL 0)
    list(APPEND expected_files ./usr/share/vekshell/demo/${file}:-rwxr-xr-x)
  else()
    list(APPEND expected_files ./usr/share/vekshell/demo/${file}:-rw-r--r--)
  endif()
endforeach()

run(contents 30 ${DPKG_DEB} --contents ${package})
string(REGEX REPLACE "\n$" "" contents "${contents}")
string(REPLACE "\n" ";" contents "${contents}")
set(listed_files "")
foreach(line IN LISTS contents)
  if(NOT line MATCHES "^([-dl][rwxsStT-]+) +([^ ]+) +[0-9]+ +[^ ]+ +[^ ]+ +(.*)$")
    fail("unreadable line of the file list: ${line}")
    continue()
  endif()
  set(mode ${CMAKE_MATCH_1})
  set(owner ${CMAKE_MATCH_2})
  set(path ${CMAKE_MATCH_3})
  if(NOT owner STREQUAL "root/root")
    fail("${path} is owned by ${owner}")
  endif()
  if(mode MATCHES "^d")
    if(NOT mode STREQUAL "drwxr-xr-x")
      fail("folder ${path} has mode ${mode}")
    endif()
  else()
    list(APPEND listed_files "${path}:${mode}")
  endif()
endforeach()
list(SORT listed_files)
list(SORT expected_files)
set(extra ${listed_files})
list(REMOVE_ITEM extra ${expected_files})
set(missing ${expected_files})
list(REMOVE_ITEM missing ${listed_files})
if(extra OR missing)
  list(JOIN extra "\n  " extra)
  list(JOIN missing "\n  " missing)
  fail("file list (path:mode) differs\n not to be there:\n  ${extra}\n missing:\n  ${missing}")
endif()

# Man pages and changelog compressed with gzip; the pages are the source's.
foreach(page vekshell.1 vekcheck.1 vekconv.1)
  set(compressed ${root}/usr/share/man/man1/${page}.gz)
  if(EXISTS ${compressed})
    run(text 30 ${GZIP} -dc ${compressed})
    file(READ ${MAN}/${page} source)
    if(NOT text STREQUAL source)
      fail("${page}.gz is not man/${page}")
    endif()
  endif()
endforeach()
set(changelog ${root}/usr/share/doc/vekshell/changelog.gz)
if(EXISTS ${changelog})
  run(text 30 ${GZIP} -dc ${changelog})
  if(NOT text MATCHES "^vekshell \\(${VERSION}\\) ")
    fail("the changelog's first entry is not of version ${VERSION}:\n${text}")
  endif()
endif()

# Programs stripped of symbols and debugging sections, with the build id of the
# program that was built.
foreach(program vekshell vekcheck vekconv)
  set(unpacked ${root}/usr/bin/${program})
  run(sections 30 ${READELF} --section-headers --wide ${unpacked})
  if(sections MATCHES " \\.symtab | \\.debug_[a-z]+ ")
    fail("${program} is not stripped: it keeps ${CMAKE_MATCH_0}")
  endif()
  run(unpacked_notes 30 ${READELF} --notes ${unpacked})
  run(built_notes 30 ${READELF} --notes ${BUILD_TREE}/${program})
  string(REGEX MATCH "Build ID: [0-9a-f]+" unpacked_id "${unpacked_notes}")
  string(REGEX MATCH "Build ID: [0-9a-f]+" built_id "${built_notes}")
  if(NOT unpacked_id OR NOT unpacked_id STREQUAL built_id)
    fail("${program}: '${unpacked_id}' in the package, '${built_id}' built")
  endif()
endforeach()

# The unpacked programs run.
run(version 30 ${root}/usr/bin/vekshell --version)
if(NOT version STREQUAL "vekshell ${VERSION}\n")
  fail("vekshell --version: '${version}'")
endif()
run(version 30 ${root}/usr/bin/vekconv --version)
if(NOT version STREQUAL "vekconv ${VERSION}\n")
  fail("vekconv --version: '${version}'")
endif()
execute_process(COMMAND ${root}/usr/bin/vekcheck ${root}/usr/share/vekshell/demo TIMEOUT 60
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL "0")
  fail("vekcheck on the unpacked demo: ${status}\n${out}${err}")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message("${package}: fields, files and programs as expected")

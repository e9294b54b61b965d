# The shell's own program is linked as a static position-independent executable
# where the system has the static C library and ncursesw archives: no dynamic
# loader, no shared objects to map and relocate, so it reaches its first frame with
# less work (see bench/README.md), and its addresses are still randomised. Every
# other program of the project, the tests among them, takes the shared libraries.
# Where such a link cannot be made, the shell is linked as the others are.
# A package that is to follow the system's security updates of those libraries
# turns the static link off.
include(CheckCXXSourceCompiles)
option(VEKSHELL_LINK_STATIC "Link the shell statically where the static archives link" ON)

set(VEKSHELL_STATIC_SHELL OFF)
if(VEKSHELL_LINK_STATIC AND NOT VEKSHELL_SANITIZE AND NOT VEKSHELL_FUZZ)
  find_library(VEKSHELL_NCURSESW_ARCHIVE NAMES libncursesw.a)
  find_library(VEKSHELL_TINFO_ARCHIVE NAMES libtinfo.a)
  if(VEKSHELL_NCURSESW_ARCHIVE AND VEKSHELL_TINFO_ARCHIVE)
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-pie)
    set(CMAKE_REQUIRED_LIBRARIES ${VEKSHELL_NCURSESW_ARCHIVE} ${VEKSHELL_TINFO_ARCHIVE})
    set(CMAKE_REQUIRED_INCLUDES ${CURSES_INCLUDE_DIRS})
    set(CMAKE_REQUIRED_QUIET ON)
    check_cxx_source_compiles("
      #include <curses.h>
      #include <term.h>
      #include <string>
      int main(int argc, char**) { std::string s(argc, 'x'); return setupterm(s.data(), 1, nullptr); }"
                              VEKSHELL_STATIC_PIE_LINKS)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    unset(CMAKE_REQUIRED_LIBRARIES)
    unset(CMAKE_REQUIRED_INCLUDES)
    unset(CMAKE_REQUIRED_QUIET)
    if(VEKSHELL_STATIC_PIE_LINKS)
      set(VEKSHELL_STATIC_SHELL ON)
    endif()
  endif()
endif()

# The curses libraries of a program: the archives for a target whose
# VEKSHELL_STATIC property is set, the shared libraries for any other.
set(static_head "$<BOOL:$<TARGET_PROPERTY:VEKSHELL_STATIC>>")
set(VEKSHELL_CURSES_LINK)
if(VEKSHELL_STATIC_SHELL)
  list(APPEND VEKSHELL_CURSES_LINK "$<${static_head}:${VEKSHELL_NCURSESW_ARCHIVE}>"
       "$<${static_head}:${VEKSHELL_TINFO_ARCHIVE}>")
endif()
foreach(library IN LISTS CURSES_LIBRARIES)
  list(APPEND VEKSHELL_CURSES_LINK "$<$<NOT:${static_head}>:${library}>")
endforeach()
unset(static_head)

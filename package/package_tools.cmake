# Read by cpack before it builds a package. Without dpkg-shlibdeps CPack would
# quietly give the package no Depends at all.
if(CPACK_GENERATOR STREQUAL "DEB")
  find_program(VEKSHELL_SHLIBDEPS dpkg-shlibdeps)
  if(NOT VEKSHELL_SHLIBDEPS)
    message(FATAL_ERROR "dpkg-shlibdeps is missing: it computes the package's Depends "
                        "(tools/ensure-deps check installs dpkg-dev)")
  endif()
endif()

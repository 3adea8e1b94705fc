# Before anything looks for a compiler or a library: on a Debian machine, names
# every package of tools/dependencies that the configuration needs and that is
# not installed, all in one message, so that a missing library does not show up
# one pkg-config failure at a time.  Elsewhere (no dpkg-query) it says nothing
# and the usual checks speak; -DLEXIGRID_CHECK_PACKAGES=OFF leaves it out where
# the libraries come from elsewhere.
#
#   lexigrid_check_packages(NEED...)   NEED: build, build-tests

option(LEXIGRID_CHECK_PACKAGES "Name the missing Debian packages before configuring" ON)

function(lexigrid_check_packages)
  if(NOT LEXIGRID_CHECK_PACKAGES)
    return()
  endif()
  find_program(LEXIGRID_DPKG_QUERY dpkg-query)
  mark_as_advanced(LEXIGRID_DPKG_QUERY)
  if(NOT LEXIGRID_DPKG_QUERY)
    return()
  endif()

  file(STRINGS ${PROJECT_SOURCE_DIR}/tools/dependencies lines REGEX "^[a-z]")
  set(wanted "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([a-z-]+)[ \t]+([a-z]+)[ \t]+([^ \t]+)" matched "${line}")
    if(CMAKE_MATCH_2 STREQUAL "deb" AND CMAKE_MATCH_1 IN_LIST ARGN)
      list(APPEND wanted ${CMAKE_MATCH_3})
    endif()
  endforeach()

  # CMake and the generator are here already, whichever way they came; a
  # compiler named by the preset, -D or CXX need not be Debian's g++.
  list(REMOVE_ITEM wanted cmake ninja-build)
  if(DEFINED CMAKE_CXX_COMPILER OR DEFINED ENV{CXX})
    list(REMOVE_ITEM wanted g++)
  endif()

  # Installed packages and what they provide, as dpkg knows them.
  execute_process(COMMAND ${LEXIGRID_DPKG_QUERY} -W -f=\${db:Status-Abbrev}|\${Package}|\${Provides}\n
                  OUTPUT_VARIABLE report ERROR_QUIET RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    return()
  endif()
  string(REPLACE "\n" ";" report "${report}")
  set(present "")
  foreach(entry IN LISTS report)
    if(entry MATCHES "^ii[^|]*\\|([^|]+)\\|(.*)$")
      list(APPEND present ${CMAKE_MATCH_1})
      string(REGEX REPLACE "\\([^)]*\\)" "" provided "${CMAKE_MATCH_2}")
      string(REPLACE "," ";" provided "${provided}")
      foreach(name IN LISTS provided)
        string(STRIP "${name}" name)
        list(APPEND present ${name})
      endforeach()
    endif()
  endforeach()

  set(missing "")
  foreach(package IN LISTS wanted)
    if(NOT package IN_LIST present)
      list(APPEND missing ${package})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing " " names)
    message(FATAL_ERROR
      "These Debian packages are missing: ${names}\n"
      "Install them with: sudo apt-get install ${names}\n"
      "(tools/run and tools/test-all install what they need by themselves; "
      "-DLEXIGRID_CHECK_PACKAGES=OFF skips this check.)")
  endif()
endfunction()

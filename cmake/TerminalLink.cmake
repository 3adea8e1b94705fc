# How the interactive programs (lexigrid, folium) are linked.
#
# A first frame in a few milliseconds is mostly the dynamic loader's work and
# the page faults of what it maps: every shared library is one more file to
# open and map, with its own relocations and symbol lookups.  So the programs
# carry the C++ run time, ncursesw and its terminfo library (tinfo) inside
# themselves, and load only the C library at start.  The terminal descriptions
# are still read from the system's terminfo folders when the program starts:
# only the code that reads them is inside the program.  The relative
# relocations are packed (RELR), which leaves the loader a few hundred bytes to
# read where it had tens of kilobytes.
#
# Not under the sanitizers or the fuzz targets, whose run times want the shared
# libraries, and not where the static archives are missing (Debian's
# libncurses-dev ships libncursesw.a and libtinfo.a) or do not link: there the
# shared ncurses is linked as before, and the configuration says so.
#
# Defines the interface target terminal_libraries (what the terminal back end
# links) and lexigrid_link_interactive(TARGET), which links a program the same
# way and checks, after each link, that it needs no shared library but the C
# library.

include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)

add_library(terminal_libraries INTERFACE)
set(LEXIGRID_STATIC_TERMINAL OFF)
if(NOT LEXIGRID_SANITIZE AND NOT LEXIGRID_FUZZ)
  find_library(LEXIGRID_NCURSESW_ARCHIVE NAMES libncursesw.a)
  find_library(LEXIGRID_TINFO_ARCHIVE NAMES libtinfo.a)
  mark_as_advanced(LEXIGRID_NCURSESW_ARCHIVE LEXIGRID_TINFO_ARCHIVE)
  if(LEXIGRID_NCURSESW_ARCHIVE)
    # Where tinfo is not a library of its own, ncursesw holds it.
    set(archives ${LEXIGRID_NCURSESW_ARCHIVE})
    if(LEXIGRID_TINFO_ARCHIVE)
      list(APPEND archives ${LEXIGRID_TINFO_ARCHIVE})
    endif()
    set(CMAKE_REQUIRED_QUIET ON)
    set(CMAKE_REQUIRED_INCLUDES ${CURSES_INCLUDE_DIRS})
    set(CMAKE_REQUIRED_DEFINITIONS -DNCURSES_WIDECHAR=1)
    set(CMAKE_REQUIRED_LIBRARIES ${archives})
    check_cxx_source_compiles([[
      #include <curses.h>
      #include <term.h>
      int main() {
        SCREEN* screen = newterm(nullptr, stdout, stdin);
        wint_t key = 0;
        wget_wch(stdscr, &key);
        return tigetstr("cup") != nullptr && screen != nullptr ? 0 : 1;
      }]] LEXIGRID_STATIC_NCURSES_LINKS)
    unset(CMAKE_REQUIRED_QUIET)
    unset(CMAKE_REQUIRED_INCLUDES)
    unset(CMAKE_REQUIRED_DEFINITIONS)
    unset(CMAKE_REQUIRED_LIBRARIES)
    if(LEXIGRID_STATIC_NCURSES_LINKS)
      set(LEXIGRID_STATIC_TERMINAL ON)
      target_link_libraries(terminal_libraries INTERFACE ${archives})
    endif()
  endif()
  if(NOT LEXIGRID_STATIC_TERMINAL)
    message(STATUS "ncursesw's static archives (libncursesw.a, libtinfo.a: Debian's libncurses-dev) "
                   "are missing or do not link: lexigrid and folium link the shared ncurses, and start slower")
  endif()
  check_linker_flag(CXX "LINKER:-z,pack-relative-relocs" LEXIGRID_LINKER_PACKS_RELOCATIONS)
endif()
if(NOT LEXIGRID_STATIC_TERMINAL)
  target_link_libraries(terminal_libraries INTERFACE ${CURSES_LIBRARIES})
endif()

# The checker of a linked program's shared libraries (binutils, beside the
# compiler).
find_program(LEXIGRID_READELF NAMES readelf)
mark_as_advanced(LEXIGRID_READELF)

function(lexigrid_link_interactive target)
  if(LEXIGRID_SANITIZE OR LEXIGRID_FUZZ)
    return()
  endif()
  target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
  if(LEXIGRID_LINKER_PACKS_RELOCATIONS)
    target_link_options(${target} PRIVATE "LINKER:-z,pack-relative-relocs")
  endif()
  # A library that creeps into the program (cairo through the PDF code, libm
  # through one call) fails the build here, rather than slowing every start.
  if(LEXIGRID_STATIC_TERMINAL AND LEXIGRID_READELF)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DREADELF=${LEXIGRID_READELF} -DPROGRAM=$<TARGET_FILE:${target}>
              -P ${PROJECT_SOURCE_DIR}/cmake/CheckProgramLibraries.cmake
      VERBATIM)
  endif()
endfunction()

# vaultrix_library(NAME [LIBS ...]): a static library of every .cpp in the calling folder.
# Files ending in _win32.cpp are built only for Windows and files ending in _posix.cpp only
# elsewhere; those backends are the only code that knows which platform it runs on.
function(vaultrix_platform_sources out dir)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(WIN32)
    list(FILTER sources EXCLUDE REGEX "_posix\\.cpp$")
  else()
    list(FILTER sources EXCLUDE REGEX "_win32\\.cpp$")
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

function(vaultrix_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  vaultrix_platform_sources(sources ${CMAKE_CURRENT_SOURCE_DIR})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC vx_warnings ${ARG_LIBS})
  else()
    # A folder whose code is all in headers so far.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE vx_warnings ${ARG_LIBS})
  endif()
endfunction()

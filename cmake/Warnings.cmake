# Warnings apply to our own targets only (third-party headers are included as system headers),
# and every warning fails the build.
function(zq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# An include root below the build tree that shows chosen paths of BASE and nothing else of it: for
# each PATH (a folder or a single file, nested or not, e.g. "engine" or "game/zq/data/x.h") the
# root holds a link of that name to BASE/PATH, so "PATH/..." (or "PATH") resolves and no other
# path of BASE does. NAME names the root; sets OUT to it. The root's folder carries a hash of its
# paths, so a changed list makes a new root rather than leaving stale links in the old one. The
# hash takes BASE relative to the source tree, so two checkouts name their roots alike and a
# compiler cache can serve one from the other.
function(zq_include_root name base out)
  set(paths ${ARGN})
  list(SORT paths)
  file(RELATIVE_PATH relbase ${PROJECT_SOURCE_DIR} ${base})
  string(SHA1 hash "${relbase};${paths}")
  string(SUBSTRING ${hash} 0 10 hash)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${name}-${hash})
  foreach(path ${paths})
    if(NOT EXISTS ${base}/${path})
      message(FATAL_ERROR "include root ${name}: ${base}/${path} does not exist")
    endif()
    # A link inside a linked folder would be made in the source tree.
    foreach(other ${paths})
      string(FIND "${path}" "${other}/" at)
      if(at EQUAL 0)
        message(FATAL_ERROR "include root ${name}: ${path} lies inside ${other}, which is linked whole")
      endif()
    endforeach()
    if(NOT IS_SYMLINK ${root}/${path})
      get_filename_component(parent ${root}/${path} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${base}/${path} ${root}/${path} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# The include root that shows exactly one folder FOLDER of the source tree ("FOLDER/x.h").
function(zq_folder_include_root folder out)
  zq_include_root(${folder} ${PROJECT_SOURCE_DIR} root ${folder})
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Adds our library NAME (of the configuration's ZQ_LIBRARY_TYPE) from the given SOURCES, exposing
# the include roots ROOTS to itself and to whoever links it. A shared library must resolve every
# symbol it uses from what it links (GCC: the sanitizer runtimes are linked into shared libraries
# too; clang leaves them to the program), so a call across a layer fails at its link.
function(zq_library name)
  cmake_parse_arguments(arg "" "" "SOURCES;ROOTS" ${ARGN})
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "${name}: no sources")
  endif()
  add_library(${name} ${ZQ_LIBRARY_TYPE} ${arg_SOURCES})
  zq_warnings(${name})
  target_include_directories(${name} PUBLIC ${arg_ROOTS})
  if(ZQ_LIBRARY_TYPE STREQUAL "SHARED" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# Adds our library NAME from every .cpp below DIR (recursively, main.cpp excepted) that exposes
# ROOT as its one include root. A folder without sources is a configuration error.
function(zq_glob_library name dir root)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no sources below ${dir}")
  endif()
  zq_library(${name} SOURCES ${srcs} ROOTS ${root})
endfunction()

# Warnings apply to our own targets only (third-party headers are included as system headers),
# and every warning fails the build.
function(zq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# The include root that shows exactly one folder of the source tree: a folder below the build
# tree holding only a link named FOLDER to ${PROJECT_SOURCE_DIR}/FOLDER, so "FOLDER/x.h" resolves
# and no other folder of the tree does. Sets OUT to that root.
function(zq_folder_include_root folder out)
  set(root ${PROJECT_BINARY_DIR}/include-roots/${folder})
  if(NOT EXISTS ${root}/${folder})
    file(MAKE_DIRECTORY ${root})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Adds a static library from every .cpp below DIR (recursively, main.cpp excepted) that exposes
# ROOT as its one include root. A folder without sources is a configuration error.
function(zq_glob_library name dir root)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(NOT srcs)
    message(FATAL_ERROR "${name}: no sources below ${dir}")
  endif()
  add_library(${name} STATIC ${srcs})
  zq_warnings(${name})
  target_include_directories(${name} PUBLIC ${root})
endfunction()

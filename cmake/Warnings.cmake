# Warnings apply to our own targets only; third-party headers are included as system headers.
function(zq_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()

# Adds a static library from every .cpp below DIR (recursively); an empty folder gives an
# interface library so that dependents link while the folder is still being written.
function(zq_glob_library name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  if(srcs)
    add_library(${name} STATIC ${srcs})
    zq_warnings(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    set(scope INTERFACE)
  endif()
  set(ZQ_LIB_SCOPE ${scope} PARENT_SCOPE)
endfunction()

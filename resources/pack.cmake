# The sample resources, packed at build time the way the app ships them and the download server
# serves them:
#   ${PROJECT_BINARY_DIR}/resources/assets    the app's assets: loose files, "filelist_en.txt"
#                                             (one "./" + path + LF per file to copy),
#                                             "Resources_en.zip" and the seed local store
#   ${PROJECT_BINARY_DIR}/resources/download  the download server's folder: "patchlist.xml",
#                                             "ZQ.dat" (the resource pack), the patch bundles,
#                                             the card archive and served pictures
# Sources: assets/, archive/<locale>/, pack/, download/, cardzip/, optionzip/ (hand-written files; names starting
# with "." are left out) and placeholders.txt (pictures drawn by zq-placeholder).
if(ZQ_FUZZ)
  return()
endif()

add_executable(zq-placeholder ${CMAKE_CURRENT_LIST_DIR}/tools/zq_placeholder.cpp)
zq_warnings(zq-placeholder)
target_link_libraries(zq-placeholder PRIVATE zqengine)

set(ZQ_RESOURCES_DIR ${PROJECT_BINARY_DIR}/resources CACHE INTERNAL "Built sample resources")
file(GLOB_RECURSE zq_resource_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/assets/*
  ${CMAKE_CURRENT_LIST_DIR}/archive/*
  ${CMAKE_CURRENT_LIST_DIR}/pack/*
  ${CMAKE_CURRENT_LIST_DIR}/download/*
  ${CMAKE_CURRENT_LIST_DIR}/cardzip/*
  ${CMAKE_CURRENT_LIST_DIR}/optionzip/*)
set(zq_resources_stamp ${ZQ_RESOURCES_DIR}/packed.stamp)
add_custom_command(
  OUTPUT ${zq_resources_stamp}
  COMMAND ${CMAKE_COMMAND}
    -DSOURCE=${CMAKE_CURRENT_LIST_DIR}
    -DOUT=${ZQ_RESOURCES_DIR}
    -DLOCALE=en
    -DPLACEHOLDER=$<TARGET_FILE:zq-placeholder>
    -DZIP=$<TARGET_FILE:zq-zip>
    -P ${CMAKE_CURRENT_LIST_DIR}/pack_step.cmake
  DEPENDS
    ${zq_resource_sources}
    ${CMAKE_CURRENT_LIST_DIR}/placeholders.txt
    ${CMAKE_CURRENT_LIST_DIR}/pack_step.cmake
    zq-placeholder zq-zip
  COMMENT "Packing the sample resources into ${ZQ_RESOURCES_DIR}"
  VERBATIM)
add_custom_target(zq-resources ALL DEPENDS ${zq_resources_stamp})

# Builds the sample resources (run by pack.cmake as cmake -P with SOURCE, OUT, LOCALE,
# PLACEHOLDER and ZIP set). Everything below OUT is made afresh, so a file removed from the
# sources leaves the built resources too.
foreach(var SOURCE OUT LOCALE PLACEHOLDER ZIP)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "pack_step.cmake needs -D${var}=...")
  endif()
endforeach()

set(stage ${OUT}/stage)
set(assets ${OUT}/assets)
set(download ${OUT}/download)
file(REMOVE_RECURSE ${stage} ${assets} ${download} ${OUT}/packed.stamp)
file(MAKE_DIRECTORY ${stage}/gen ${stage}/archive ${stage}/pack ${assets} ${download})

# Copies the tree below from into to, folders included, leaving out names starting with ".".
function(copy_tree from to)
  if(NOT IS_DIRECTORY ${from})
    return()
  endif()
  file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${from} ${from}/*)
  list(SORT entries)
  foreach(entry ${entries})
    if(entry MATCHES "(^|/)\\.")
      continue()
    endif()
    if(IS_DIRECTORY ${from}/${entry})
      file(MAKE_DIRECTORY ${to}/${entry})
    else()
      get_filename_component(folder ${to}/${entry} DIRECTORY)
      file(MAKE_DIRECTORY ${folder})
      file(COPY_FILE ${from}/${entry} ${to}/${entry})
    endif()
  endforeach()
endfunction()

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    string(REPLACE ";" " " shown "${ARGN}")
    message(FATAL_ERROR "failed (${rc}): ${shown}")
  endif()
endfunction()

# Generated pictures first, so that a hand-written file of the same name wins.
run(${PLACEHOLDER} ${SOURCE}/placeholders.txt ${stage}/gen)
copy_tree(${stage}/gen/assets ${assets})
copy_tree(${SOURCE}/assets ${assets})
copy_tree(${stage}/gen/archive ${stage}/archive)
copy_tree(${SOURCE}/archive/${LOCALE} ${stage}/archive)
copy_tree(${stage}/gen/pack ${stage}/pack)
copy_tree(${SOURCE}/pack ${stage}/pack)
copy_tree(${stage}/gen/download ${download})
copy_tree(${SOURCE}/download ${download})

# The language archive and the resource pack: files carry the DOS archive bit, folders the
# DOS folder bit (zq-zip's defaults).
run(${ZIP} ${assets}/Resources_${LOCALE}.zip --dir ${stage}/archive)
run(${ZIP} ${download}/ZQ.dat --dir ${stage}/pack)
# The card archive the first start fetches (named in ZQZipFileDownloadList.xml).
file(MAKE_DIRECTORY ${stage}/cardzip)
copy_tree(${stage}/gen/cardzip ${stage}/cardzip)
copy_tree(${SOURCE}/cardzip ${stage}/cardzip)
run(${ZIP} ${download}/ZQ_CardImage_${LOCALE}.zip --dir ${stage}/cardzip)
# The option archives of the option screen's full download: each folder of optionzip/ becomes the
# download server's "<folder>_<locale>.zip" (named in ZQOptionZipFileDownloadList.xml).
file(GLOB option_archives LIST_DIRECTORIES true ${SOURCE}/optionzip/*)
foreach(dir ${option_archives})
  if(IS_DIRECTORY ${dir})
    get_filename_component(name ${dir} NAME)
    run(${ZIP} ${download}/${name}_${LOCALE}.zip --dir ${dir})
  endif()
endforeach()

# The file list: every file of the assets that the first run copies into writable storage,
# the language archive included. The seeds of the local store and of the three battle resume
# documents are read in place when their documents are first opened, not copied.
set(seeds ZQUserGameData.xml ZQGameIsPlaying.xml ZQBattleData.xml ZQOriginalBattleData.xml)
file(GLOB_RECURSE listed RELATIVE ${assets} ${assets}/*)
list(SORT listed)
set(filelist "")
foreach(path ${listed})
  list(FIND seeds ${path} seed)
  if(path MATCHES "^filelist_.*\\.txt$" OR NOT seed EQUAL -1)
    continue()
  endif()
  string(APPEND filelist "./${path}\n")
endforeach()
file(WRITE ${assets}/filelist_${LOCALE}.txt "${filelist}")

file(REMOVE_RECURSE ${stage})
file(WRITE ${OUT}/packed.stamp "")

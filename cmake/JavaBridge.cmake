# The library as the app's Java part loads it: the JNI backend of the engine's Java bridge, the
# shared library libzq.so (the game and the engine with the native entries exported), and the JVM
# round-trip test, which loads libzq.so into a real Java VM.
#
# The JDK is a hard dependency (scripts/install-deps.sh installs Debian's openjdk-17-jdk-headless):
# without javac, java or the JNI headers, configuring fails here rather than leaving the JNI code
# unbuilt and the JVM test unrun.

find_package(Java 17 COMPONENTS Runtime Development)
if(NOT Java_JAVAC_EXECUTABLE OR NOT Java_JAVA_EXECUTABLE)
  message(FATAL_ERROR "The JNI build needs a JDK 17 (javac and java); run scripts/install-deps.sh, "
                      "which installs openjdk-17-jdk-headless.")
endif()

# The headers and the runtime come from the JDK that javac belongs to, so the test runs the VM the
# code was compiled against even when other JDKs are installed.
get_filename_component(_zq_javac_real "${Java_JAVAC_EXECUTABLE}" REALPATH)
get_filename_component(_zq_jdk_bin "${_zq_javac_real}" DIRECTORY)
get_filename_component(ZQ_JDK_HOME "${_zq_jdk_bin}" DIRECTORY)
find_path(ZQ_JNI_INCLUDE_DIR jni.h HINTS "${ZQ_JDK_HOME}/include" NO_DEFAULT_PATH)
find_path(ZQ_JNI_MD_INCLUDE_DIR jni_md.h HINTS "${ZQ_JDK_HOME}/include/linux" NO_DEFAULT_PATH)
if(NOT ZQ_JNI_INCLUDE_DIR OR NOT ZQ_JNI_MD_INCLUDE_DIR)
  message(FATAL_ERROR "JNI headers (jni.h, jni_md.h) not found under ${ZQ_JDK_HOME}/include; run "
                      "scripts/install-deps.sh, which installs openjdk-17-jdk-headless.")
endif()
set(ZQ_JAVA_EXECUTABLE "${ZQ_JDK_HOME}/bin/java")
if(NOT EXISTS "${ZQ_JAVA_EXECUTABLE}")
  set(ZQ_JAVA_EXECUTABLE "${Java_JAVA_EXECUTABLE}")
endif()

# The JNI backend (engine/JniBackend.cpp) and the native entries of the game compile only with
# ZQ_HAVE_JNI; the headers are system headers so our warning flags do not apply to them.
target_include_directories(zqengine SYSTEM PUBLIC "${ZQ_JNI_INCLUDE_DIR}" "${ZQ_JNI_MD_INCLUDE_DIR}")
target_compile_definitions(zqengine PUBLIC ZQ_HAVE_JNI=1)

# The fuzz and ThreadSanitizer configurations build only their own programs.
if(ZQ_FUZZ OR ZQ_TSAN)
  message(STATUS "JNI: libzq.so and the JVM test are built in the default and sanitizer configurations, "
                 "not in this one")
  return()
endif()

# libzq.so. With static libraries: every object of the game's libraries and the engine (whole, so
# the VM finds the native entries, which nothing in the library calls), linked against what those
# libraries link. With shared libraries the game's own library is libzq.so: the VM finds the
# native entries in it and loads the libraries below it through its run path.
get_property(_zq_game_libraries GLOBAL PROPERTY ZQ_GAME_LIBRARIES)
if(ZQ_LIBRARY_TYPE STREQUAL "SHARED")
  set_target_properties(zqgame PROPERTIES OUTPUT_NAME zq)
  set(_zq_jni_library zqgame)
else()
  set(_zq_jni_objects "")
  foreach(_zq_lib ${_zq_game_libraries} zqengine)
    list(APPEND _zq_jni_objects $<TARGET_OBJECTS:${_zq_lib}>)
  endforeach()
  add_library(zq SHARED ${_zq_jni_objects})
  target_link_libraries(zq PRIVATE zqgame zqengine)
  target_link_options(zq PRIVATE -Wl,--no-undefined)
  set(_zq_jni_library zq)
endif()

# The JVM round-trip test: a small Java program of ours (tests/jvm/) standing in for the app's
# Java part, and a probe library that lets it step frames and send events with null texts. The
# probe's source is a .cc file so the test-suite glob (which takes *.cpp) does not make a
# GoogleTest program of the folder.
set(_zq_jvm_dir "${PROJECT_SOURCE_DIR}/tests/jvm")
file(GLOB_RECURSE _zq_jvm_sources CONFIGURE_DEPENDS "${_zq_jvm_dir}/*.java")
set(_zq_jvm_classes "${PROJECT_BINARY_DIR}/tests/jvm/classes")
set(_zq_jvm_stamp "${PROJECT_BINARY_DIR}/tests/jvm/classes.stamp")
add_custom_command(
  OUTPUT "${_zq_jvm_stamp}"
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${_zq_jvm_classes}"
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${_zq_jvm_classes}"
  COMMAND "${Java_JAVAC_EXECUTABLE}" -Xlint:all -Werror -d "${_zq_jvm_classes}" ${_zq_jvm_sources}
  COMMAND "${CMAKE_COMMAND}" -E touch "${_zq_jvm_stamp}"
  DEPENDS ${_zq_jvm_sources}
  COMMENT "Compiling the JVM test's Java classes"
  VERBATIM)
add_custom_target(zq_jvm_classes ALL DEPENDS "${_zq_jvm_stamp}")

add_library(zqjvmprobe SHARED "${_zq_jvm_dir}/JvmProbe.cc")
zq_warnings(zqjvmprobe)
target_link_libraries(zqjvmprobe PRIVATE ${_zq_jni_library})
target_include_directories(zqjvmprobe PRIVATE
  $<TARGET_PROPERTY:zqgame,INTERFACE_INCLUDE_DIRECTORIES> $<TARGET_PROPERTY:zqengine,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(zqjvmprobe PRIVATE ZQ_HAVE_JNI=1)
target_link_options(zqjvmprobe PRIVATE -Wl,--no-undefined)
add_dependencies(zqjvmprobe zq_jvm_classes)

set(_zq_jvm_env "")
if(ZQ_SANITIZE)
  # A sanitized library needs the AddressSanitizer runtime loaded before anything else in the
  # process, which a VM started without it cannot do: preload it. The VM catches SIGSEGV itself
  # (null checks, safepoints), so the sanitizer leaves that signal alone, and leak reports would
  # be about the VM's own allocations.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(_zq_asan_name "libclang_rt.asan-x86_64.so")
  else()
    set(_zq_asan_name "libasan.so")
  endif()
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${_zq_asan_name}
                  OUTPUT_VARIABLE _zq_asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT _zq_asan_runtime OR NOT EXISTS "${_zq_asan_runtime}")
    message(FATAL_ERROR "JNI: the AddressSanitizer runtime ${_zq_asan_name} was not found; the JVM test "
                        "cannot load the sanitized libzq.so")
  endif()
  get_filename_component(_zq_asan_runtime "${_zq_asan_runtime}" REALPATH)
  list(APPEND _zq_jvm_env
    "LD_PRELOAD=${_zq_asan_runtime}"
    "ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0")
endif()

add_test(NAME jvm
  COMMAND "${ZQ_JAVA_EXECUTABLE}" -Xcheck:jni -Xmx256m -Djava.awt.headless=true
          "-Djava.library.path=$<TARGET_FILE_DIR:${_zq_jni_library}>:$<TARGET_FILE_DIR:zqjvmprobe>"
          -cp "${_zq_jvm_classes}" com.halvo.zq.JvmRoundTrip
  WORKING_DIRECTORY "${PROJECT_BINARY_DIR}/tests/jvm")
# -Xcheck:jni reports misuse (a pending exception ignored, a leaked local reference) as warnings
# that would not fail the run on their own.
set_tests_properties(jvm PROPERTIES
  TIMEOUT 300
  ENVIRONMENT "${_zq_jvm_env}"
  FAIL_REGULAR_EXPRESSION "WARNING in native method|FATAL ERROR in native method|JNI local refs|ERROR: AddressSanitizer|runtime error:")

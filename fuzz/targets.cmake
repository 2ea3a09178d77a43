# The fuzz targets and their sources, shared by the libFuzzer build (fuzz/CMakeLists.txt)
# and the corpus replays of every test run (fuzz/replay.cmake).
set(OMBRIX_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})
set(OMBRIX_FUZZ_TARGETS fuzz_framefile fuzz_bmp fuzz_png fuzz_jpeg fuzz_exporttext fuzz_animation fuzz_importtext fuzz_unpack fuzz_font fuzz_packedtext fuzz_xbm fuzz_pbm)

# Sets out to the sources of one target: its entry point and the helpers it uses.
function(ombrix_fuzz_sources target out)
  set(sources ${OMBRIX_FUZZ_DIR}/${target}.cpp
              ${OMBRIX_FUZZ_DIR}/fuzzsupport.h ${OMBRIX_FUZZ_DIR}/fuzzsupport.cpp)
  if(target MATCHES "^fuzz_(bmp|png|jpeg|animation|xbm|pbm)$")
    list(APPEND sources ${OMBRIX_FUZZ_DIR}/picturefuzz.h ${OMBRIX_FUZZ_DIR}/picturefuzz.cpp)
  endif()
  if(target MATCHES "^fuzz_(exporttext|importtext)$")
    list(APPEND sources ${OMBRIX_FUZZ_DIR}/delimiterfields.h ${OMBRIX_FUZZ_DIR}/delimiterfields.cpp)
  endif()
  if(target STREQUAL "fuzz_png")
    list(APPEND sources ${OMBRIX_FUZZ_DIR}/pngchunks.h ${OMBRIX_FUZZ_DIR}/pngchunks.cpp)
  endif()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

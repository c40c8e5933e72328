# The audio output and what it needs of the machine; include()d from platform/CMakeLists.txt.
target_sources(ruravove_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DecodeForOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonotonicClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenForReading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlAudioOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavDecoder.cpp)

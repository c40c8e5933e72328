# The audio output and what it needs of the machine; include()d from platform/CMakeLists.txt.
target_sources(ruravove_platform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DecodeForOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DefaultAudioOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileStamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FileWatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MonotonicClock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OpenForReading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OutputFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PulseAudioOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SdlAudioOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServerLatency.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundServerProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WavDecoder.cpp)

# ALSA itself only to quieten it: SDL loads it at run time.
find_package(PkgConfig REQUIRED)
pkg_check_modules(alsa REQUIRED IMPORTED_TARGET GLOBAL alsa)
target_sources(ruravove_platform PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SoundLibraryMessages.cpp)
target_link_libraries(ruravove_platform PRIVATE PkgConfig::alsa)

# The sound server's own client library, for a stream that can end at once.
pkg_check_modules(pulse REQUIRED IMPORTED_TARGET GLOBAL libpulse)
target_link_libraries(ruravove_platform PRIVATE PkgConfig::pulse)

target_sources(ruravove_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SliderDrag.cpp)

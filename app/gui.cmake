# The windows and the program. Included from app/CMakeLists.txt.
qt_wrap_ui(TARVELO_FORM_HEADERS forms/TForm1.ui forms/TForm2.ui)

add_library(app STATIC
  settings.h
  band_storage.h band_storage.cpp
  option.h option.cpp
  Agreement.h Agreement.cpp
  WinMain.h WinMain.cpp
  ${TARVELO_FORM_HEADERS}
)
set_target_properties(app PROPERTIES AUTOMOC ON)
target_include_directories(app PUBLIC ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(app PUBLIC ui chart shell sensitivity Qt6::Widgets)
qt_add_resources(app forms
  PREFIX /forms
  BASE forms
  FILES forms/calculator.xpm forms/tarvelo.xpm
)

add_executable(tarvelo main.cpp)
target_link_libraries(tarvelo PRIVATE app)

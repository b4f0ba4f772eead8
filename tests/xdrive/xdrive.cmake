# The xdrive library target, included by both the snapshot tool and the xdrive tests.
find_package(X11 REQUIRED)
find_package(PNG REQUIRED)
if(NOT TARGET xdrive)
  set(XDRIVE_DIR ${CMAKE_CURRENT_LIST_DIR})
  add_library(xdrive STATIC ${XDRIVE_DIR}/process.cpp ${XDRIVE_DIR}/window.cpp
                            ${XDRIVE_DIR}/image.cpp ${XDRIVE_DIR}/watch.cpp)
  target_include_directories(xdrive PUBLIC ${XDRIVE_DIR})
  target_compile_features(xdrive PUBLIC cxx_std_17)
  if(NOT X11_Xtst_FOUND)
    message(FATAL_ERROR "xdrive needs the XTEST library: install libxtst-dev")
  endif()
  target_link_libraries(xdrive PUBLIC X11::X11 X11::Xtst PRIVATE PNG::PNG)
endif()

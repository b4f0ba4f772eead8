# Install rules: `cmake --install BUILD --prefix P` puts the three programs and their textures in
# P/lib/orvante and a launcher for each in P/bin. The programs read img1.tga to img4.tga from their
# working folder, so each launcher enters the folder of the program before it starts it.
# Targets are named through generator expressions, so this file may be included anywhere in the
# top CMakeLists.txt, before or after the targets are made.
set(KENDO_INSTALL_BINDIR bin CACHE STRING "Launchers, relative to the install prefix")
set(KENDO_INSTALL_PKGDIR lib/orvante CACHE STRING
    "Programs and their textures, relative to the install prefix")
foreach(dir KENDO_INSTALL_BINDIR KENDO_INSTALL_PKGDIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix, so that the installed tree can "
                        "move: ${${dir}}")
  endif()
endforeach()

# The launcher finds the programs relative to its own folder.
file(RELATIVE_PATH KENDO_LAUNCH_RELDIR /prefix/${KENDO_INSTALL_BINDIR} /prefix/${KENDO_INSTALL_PKGDIR})

foreach(KENDO_PROGRAM kendo_scene kendo_plain kendo_poser)
  install(PROGRAMS $<TARGET_FILE:${KENDO_PROGRAM}> DESTINATION ${KENDO_INSTALL_PKGDIR})
  set(launcher ${CMAKE_BINARY_DIR}/launchers/${KENDO_PROGRAM})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/launcher.sh.in ${launcher} @ONLY)
  install(PROGRAMS ${launcher} DESTINATION ${KENDO_INSTALL_BINDIR})
endforeach()

# The textures are written next to the programs at build time.
foreach(n 1 2 3 4)
  install(FILES $<TARGET_FILE_DIR:kendo_scene>/img${n}.tga DESTINATION ${KENDO_INSTALL_PKGDIR})
endforeach()

# tests/install runs its install test only when these rules exist.
set(KENDO_INSTALL_RULES ON)

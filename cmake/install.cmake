# Install rules: `cmake --install BUILD --prefix P` puts the three programs in P/lib/orvante, their
# textures in P/share/orvante with links to them beside the programs, and a launcher for each in
# P/bin. The programs read img1.tga to img4.tga from their working folder, so each launcher enters
# the folder of the program before it starts it. packaging/ adds the menu entries, icons and
# manual pages. Include this file after the programs' targets are made.
set(KENDO_INSTALL_BINDIR bin CACHE STRING "Launchers, relative to the install prefix")
set(KENDO_INSTALL_PKGDIR lib/orvante CACHE STRING
    "Programs and links to their textures, relative to the install prefix")
set(KENDO_INSTALL_DATADIR share/orvante CACHE STRING
    "The textures, relative to the install prefix")
foreach(dir KENDO_INSTALL_BINDIR KENDO_INSTALL_PKGDIR KENDO_INSTALL_DATADIR)
  if(IS_ABSOLUTE "${${dir}}")
    message(FATAL_ERROR "${dir} must be relative to the prefix, so that the installed tree can "
                        "move: ${${dir}}")
  endif()
endforeach()

# Folders 0755 whatever the umask, as a Debian package has them.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Installing builds nothing: ./run.sh and cpack install what was built without building the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The launcher finds the programs relative to its own folder.
file(RELATIVE_PATH KENDO_LAUNCH_RELDIR /prefix/${KENDO_INSTALL_BINDIR} /prefix/${KENDO_INSTALL_PKGDIR})

foreach(KENDO_PROGRAM kendo_scene kendo_plain kendo_poser)
  install(TARGETS ${KENDO_PROGRAM} RUNTIME DESTINATION ${KENDO_INSTALL_PKGDIR})
  set(launcher ${CMAKE_BINARY_DIR}/launchers/${KENDO_PROGRAM})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/launcher.sh.in ${launcher} @ONLY)
  install(PROGRAMS ${launcher} DESTINATION ${KENDO_INSTALL_BINDIR})
endforeach()

# The textures are written next to the programs at build time. Relative links in the programs'
# folder keep the installed tree movable.
file(RELATIVE_PATH to_data /prefix/${KENDO_INSTALL_PKGDIR} /prefix/${KENDO_INSTALL_DATADIR})
foreach(image ${KENDO_STAGE_IMAGES})
  install(FILES $<TARGET_FILE_DIR:kendo_scene>/${image} DESTINATION ${KENDO_INSTALL_DATADIR})
  if(NOT to_data STREQUAL "")
    set(link ${CMAKE_BINARY_DIR}/texture-links/${image})
    file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/texture-links)
    file(CREATE_LINK ${to_data}/${image} ${link} SYMBOLIC)
    install(FILES ${link} DESTINATION ${KENDO_INSTALL_PKGDIR})
  endif()
endforeach()

# tests/install runs its install test only when these rules exist.
set(KENDO_INSTALL_RULES ON)

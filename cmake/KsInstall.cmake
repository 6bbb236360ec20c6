# `cmake --install` gives a working installation below the prefix: the build output folder as
# it is (the program finds everything from its own folder) in <prefix>/lib/kinetra-studio-7, the
# program on the PATH as <prefix>/bin/Kinetra7, and the desktop menu's entry and icon where the
# XDG specifications look for them (<prefix>/share/applications, <prefix>/share/icons/hicolor).
set(KS_INSTALL_APPDIR "lib/kinetra-studio-7" CACHE STRING "Folder of the installation below the prefix")

# Build helpers (the catalogue maker, the precompiled-header programs) stay in the build tree.
install(DIRECTORY ${KS_DIST_DIR}/ DESTINATION ${KS_INSTALL_APPDIR} USE_SOURCE_PERMISSIONS
  PATTERN "ks_*" EXCLUDE)

install(FILES ${PROJECT_SOURCE_DIR}/data/icons/Kinetra7.png
  DESTINATION share/icons/hicolor/256x256/apps RENAME kinetra-studio-7.png)

# The link and the entry name the prefix the installation is made for (`--prefix` included).
string(CONFIGURE [[
  set(_app "${CMAKE_INSTALL_PREFIX}/@KS_INSTALL_APPDIR@/Kinetra7")
  set(_bin "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin")
  file(MAKE_DIRECTORY "${_bin}")
  file(RELATIVE_PATH _target "${CMAKE_INSTALL_PREFIX}/bin" "${_app}")
  file(CREATE_LINK "${_target}" "${_bin}/Kinetra7" SYMBOLIC)
  message(STATUS "Installing: ${_bin}/Kinetra7 -> ${_target}")
  set(KS_DESKTOP_EXEC "${CMAKE_INSTALL_PREFIX}/bin/Kinetra7")
  set(_entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/kinetra-studio-7.desktop")
  configure_file("@PROJECT_SOURCE_DIR@/data/desktop/kinetra-studio-7.desktop.in" "${_entry}" @ONLY)
  message(STATUS "Installing: ${_entry}")
]] _ks_install_links @ONLY)
install(CODE "${_ks_install_links}")

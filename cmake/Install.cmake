# Installing and packaging: `cmake --install` puts the player and what the desktop needs
# to know it (desktop file, hicolor icons, AppStream metadata, manual page, copyright) in
# the GNU directories; `cpack -G DEB` makes a Debian package of the same tree.
include(GNUInstallDirs)

set(_pkg ${PROJECT_SOURCE_DIR}/packaging)
set(_gz ${CMAKE_BINARY_DIR}/packaging)

# The manual page and the changelog go in compressed as Debian wants them: gzip -9n (no
# name, no time stamp, so the same bytes every time).
find_program(GZIP gzip REQUIRED)
set(_compressed)
foreach(_file corvanta.1 changelog.Debian)
  add_custom_command(OUTPUT ${_gz}/${_file}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_gz}
    COMMAND ${GZIP} -9nc ${_pkg}/${_file} > ${_gz}/${_file}.gz
    DEPENDS ${_pkg}/${_file} VERBATIM)
  list(APPEND _compressed ${_gz}/${_file}.gz)
endforeach()
add_custom_target(corvanta_packaging_files ALL DEPENDS ${_compressed})

install(TARGETS corvanta RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${_pkg}/corvanta.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_pkg}/org.corvanta.Corvanta.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(_size 16 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/assets/icons/corvanta-${_size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_size}x${_size}/apps RENAME corvanta.png)
endforeach()
install(FILES ${_gz}/corvanta.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${_pkg}/copyright ${PROJECT_SOURCE_DIR}/assets/fonts/LICENSE-LiberationSans.txt
              ${PROJECT_SOURCE_DIR}/assets/fonts/LICENSE-DSEG.txt
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The version has no Debian revision: a native package, whose changelog is changelog.gz.
install(FILES ${_gz}/changelog.Debian.gz DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME changelog.gz)

set(CPACK_PACKAGE_NAME corvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "The Corvanta developers <developers@corvanta.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small skinned player for one MP3 file at a time")
set(CPACK_PACKAGE_DESCRIPTION "Corvanta plays one MP3 file at a time in one borderless window
shaped by its artwork, with a transport, a progress knob, seven volume steps,
balance and mute, and an icon in the system tray. It takes files from its
command line and from drops, keeps to one player per session and can be
driven through MPRIS.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The linked libraries (libmpg123-0, Qt ...) come from dpkg-shlibdeps; libpulse is opened
# at run time, which no tool can see, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libpulse0")
# Qt's Wayland platform, loaded by Qt on a Wayland desktop; without it the player goes
# through the desktop's X server (XWayland).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)

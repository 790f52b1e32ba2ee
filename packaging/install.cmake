# What `make install` and the .deb put in place: the four programs, their manual
# pages (compressed, as Debian wants them) and the sample configuration and
# catalogue under share/tallyvol.
include(GNUInstallDirs)

install(TARGETS tallyvol tvsplit tvmerge tvstamp RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

foreach(page tallyvol tvsplit tvmerge tvstamp)
  set(gz ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(OUTPUT ${gz}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                     COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/man/${page}.1 > ${gz}
                     DEPENDS ${CMAKE_SOURCE_DIR}/man/${page}.1 VERBATIM)
  list(APPEND man_pages ${gz})
endforeach()
add_custom_target(man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

install(FILES ${CMAKE_SOURCE_DIR}/samples/SAMPLE.CNF ${CMAKE_SOURCE_DIR}/samples/SAMPLE.DIR
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tallyvol)

# Debian's documentation files: the copyright and the changelog.
set(changelog ${CMAKE_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# `make package`: a Debian package of the same files.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallyvol)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "TALLYVOL developers <tallyvol@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "menu-driven cataloguer of disks, images and folders")
string(CONCAT CPACK_DEBIAN_PACKAGE_DESCRIPTION
       "TALLYVOL keeps a catalogue of the files on a collection of floppy disks,\n"
       "disk images and folders, archive members and picture sizes included, and\n"
       "searches, sorts, lists, prints and exports it.  TVSPLIT, TVMERGE and\n"
       "TVSTAMP split, merge and complete its database files.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs open libarchive and libiso9660 with dlopen, where shlibdeps cannot
# see them: their packages are named here (bookworm's names, or the later t64 ones).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libarchive13 (>= 3.6.2) | libarchive13t64, libiso9660-11 (>= 2.1.0) | libiso9660-11t64, libcdio19 (>= 2.1.0) | libcdio19t64")
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)

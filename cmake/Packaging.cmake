# Installing the program and building its Debian package (`make package`).
#
#   /usr/bin/folioweaver                         the program (and the driver of every eBook)
#   /usr/share/folioweaver/Demoweb/              the authoring help pages
#   /usr/share/applications/folioweaver.desktop  the desktop entry
#   /usr/share/mime/packages/folioweaver.xml     the program's file types
#   /usr/share/icons/hicolor/scalable/apps/      its icon
#   /usr/share/man/man1/folioweaver.1.gz         the manual page

include(GNUInstallDirs)

install(TARGETS folioweaver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/Demoweb DESTINATION ${CMAKE_INSTALL_DATADIR}/folioweaver)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/folioweaver.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/folioweaver.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/folioweaver.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Debian keeps manual pages compressed, without a time stamp in the archive.
set(FW_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/folioweaver.1.gz)
add_custom_command(OUTPUT ${FW_MAN_PAGE}
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/folioweaver.1 > ${FW_MAN_PAGE}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/folioweaver.1
    COMMENT "Manual page")
add_custom_target(fw_man_page ALL DEPENDS ${FW_MAN_PAGE})
install(FILES ${FW_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME folioweaver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Folioweaver")
set(CPACK_PACKAGE_CONTACT "Folioweaver maintainers <folioweaver@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "turn a folder of web pages into one self-contained, runnable eBook")
# The long description; CPack puts the summary line above it.
set(CPACK_PACKAGE_DESCRIPTION
    "Folioweaver compiles a folder of HTML pages, pictures and other files into an eBook:
one executable that carries every file and shows them in its own viewer, with
history, favorites, find, printing, full-text search and HTML forms that the eBook
handles itself. A command line (compile, list, extract, cat, check, search, print,
decrypt) serves scripts.")
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries the program and its embedded modules link (SQLite, libgcrypt; Qt,
# qpdf, libcurl ...) are found by dpkg-shlibdeps, run over the program and every module when
# the package is made (cmake/PackageDepends.cmake): CPack's own run would see only the
# program's file, which names none of the modules' libraries. What the program runs but
# does not link is named here: the engine's helper process and its data, the desktop's
# openers, and the font the Chinese interface needs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6webenginecore6-bin, xdg-utils")
set(fw_linked_files $<TARGET_FILE:folioweaver>)
get_property(fw_module_names GLOBAL PROPERTY FW_EMBEDDED_MODULES)
foreach(name ${fw_module_names})
    list(APPEND fw_linked_files $<TARGET_FILE:folioweaver_${name}>)
endforeach()
file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake CONTENT
     "set(FW_LINKED_FILES \"${fw_linked_files}\")
set(FW_SHLIBDEPS_FOLDER \"${PROJECT_BINARY_DIR}/shlibdeps\")
include(\"${PROJECT_SOURCE_DIR}/cmake/PackageDepends.cmake\")
")
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei")
include(CPack)

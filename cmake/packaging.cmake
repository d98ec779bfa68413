# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package, made by CPack from an ordinary build (scripts/package.sh). CPack packs exactly
# what `cmake --install` lays out, so the package and a hand installation cannot drift apart, and it
# reuses the build the tests ran against instead of compiling everything a second time.
set(CPACK_GENERATOR DEB)
# Folders the installation makes are 0755 whatever the umask of the account that builds the package.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_NAME kalindo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Kalindo developers <dev@kalindo.io>")
set(CPACK_PACKAGE_VENDOR "Kalindo developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${KALINDO_HOMEPAGE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "learning activities for children of 3 to 8")
# CPack writes the summary as the synopsis and indents each of these lines itself.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Kalindo is a colourful world of learning activities for young children:
picture cards, Chinese (pinyin, strokes, characters, idioms), numbers and
arithmetic, English letters and words, the classics read aloud, puzzles and
games, songs and stories. Everything important is spoken as well as shown, so
children who cannot read yet can play alone.")
# Shared libraries are found by dpkg-shlibdeps; what the program opens by name at run time
# (fonts, the voice's synthesiser and its data, the sound font, image plugins) is listed here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${KALINDO_RUN_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "espeak-ng-data, libespeak-ng1, timgm6mb-soundfont | fluid-soundfont-gm, fonts-noto-cjk, fonts-sil-andika, fonts-arphic-ukai, qt6-image-formats-plugins, xdg-utils, sensible-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland, xchm | kchmviewer, xdg-user-dirs")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)

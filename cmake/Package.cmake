# The Debian package (scripts/package): what `cmake --install` puts under /usr, as
# tessora_VERSION_ARCH.deb. Its library dependencies come from dpkg-shlibdeps; SDL (loaded when the
# first sound plays), the fonts the tiles, the about texts and the scores are drawn with, and
# xdg-utils, which opens the instructions, are needed at run time although no link shows them.
# TESSORA_PACKAGE_MAINTAINER (the top CMakeLists.txt) names the maintainer here and in the changelog.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tessora developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile matching game for learning the kana and kanji")
set(CPACK_PACKAGE_DESCRIPTION
  "Tessora is a game for learning the symbols of a writing system by matching\n\
tiles: the Japanese hiragana and katakana, drawn stroke by stroke, against\n\
their romanizations, the combined sounds and the kana that look alike, the\n\
kanji of the first two school grades and of the old JLPT level 4 against\n\
English keywords, and the Greek alphabet. A right click shows a hint, a\n\
double click draws a character in writing order, and the best times are\n\
kept for every player.\n\
.\n\
tessora-tool builds new TileSets from readable JSON and imports KanjiVG\n\
stroke files.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0, libsqlite3-0, fonts-dejavu-core, fonts-liberation2, fonts-ipafont-gothic | fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

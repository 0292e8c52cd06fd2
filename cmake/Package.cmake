# The Debian package (scripts/package): what `cmake --install` puts under /usr, as
# tessora_VERSION_ARCH.deb. Its library dependencies come from dpkg-shlibdeps; SDL (loaded when the
# first sound plays), the fonts the tiles, the about texts and the scores are drawn with, and
# xdg-utils, which opens the instructions, are needed at run time although no link shows them.
set(TESSORA_PACKAGE_MAINTAINER "The Tessora developers <tessora@localhost>" CACHE STRING
  "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tessora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Tessora developers")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tile matching game for learning the kana and kanji")
set(CPACK_PACKAGE_DESCRIPTION
  "Tessora is a game for learning the symbols of a writing system by matching tiles: the Japanese\n\
hiragana and katakana, drawn stroke by stroke, against their romanizations, the combined sounds\n\
and the kana that look alike, the kanji of the first two school grades and of the old JLPT level 4\n\
against English keywords, and the Greek alphabet. A right click shows a hint, a double click\n\
draws a character in writing order, and the best times are kept for every player.\n\
.\n\
tessora-tool builds new TileSets from readable JSON and imports KanjiVG stroke files.")

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSORA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "libsdl2-2.0-0, fonts-dejavu-core, fonts-liberation2, fonts-ipafont-gothic | fonts-noto-cjk, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)

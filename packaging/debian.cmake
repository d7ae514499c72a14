# The Debian package (scripts/package). Its dependencies are read from the
# libraries the installed files link; the fonts the reports are laid out in
# (and fall back to for characters Liberation Sans lacks) and Qt's own dialog
# translations are no library the files link, so they are named.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korva)
set(CPACK_PACKAGE_VENDOR Korva)
set(CPACK_PACKAGE_CONTACT "Korva ERP")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Shipping-conference report module of the Korva ERP, its C interface and tools")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, fonts-droid-fallback, qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)

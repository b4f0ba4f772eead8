# Debian's hardening flags (those of dpkg-buildflags) for a normal build, so that the programs of
# the package are built like any Debian package's. Sanitized and fuzzing builds keep their own.
if(NOT KENDO_SANITIZE AND NOT KENDO_FUZZ)
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                      "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

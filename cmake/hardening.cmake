# Hardening flags for a normal build, each platform's own; sanitized and fuzzing builds keep theirs.
# Also included into freeglut's Windows build (tools/freeglut_windows.sh), whose code the programs
# link.
if(KENDO_SANITIZE OR KENDO_FUZZ)
  return()
endif()
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
                    "$<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>")
if(WIN32)
  # PE: address space randomisation (with 64-bit addresses) and no execution from data pages; the
  # mingw linker has no RELRO or BIND_NOW, ELF's. The stack protector and the fortified calls
  # live in libssp, which a link that does not see the compile flags must name.
  add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat -fstack-protector-strong)
else()
  # Debian's (those of dpkg-buildflags), so that the programs of the package are built like any
  # Debian package's.
  include(CheckPIESupported)
  check_pie_supported()
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
endif()

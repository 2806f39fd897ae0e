# The peer parser of the HTML benchmark, when its Debian package (liblitehtml-dev) is installed.
find_package(litehtml CONFIG QUIET)
if(TARGET litehtml AND TARGET litehtml-static)
  get_target_property(inclusions_litehtml litehtml-static INTERFACE_INCLUDE_DIRECTORIES)
  target_include_directories(${nom} SYSTEM PRIVATE ${inclusions_litehtml})
  target_link_libraries(${nom} PRIVATE litehtml)
  target_compile_definitions(${nom} PRIVATE ORQ_AVEC_LITEHTML)
endif()

# The limit: the cryptographic library's cipher context and zlib called directly.
find_package(OpenSSL 3 REQUIRED)
find_package(ZLIB REQUIRED)
target_link_libraries(${nom} PRIVATE OpenSSL::Crypto ZLIB::ZLIB)

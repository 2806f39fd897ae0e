# The limit: the cryptographic library's cipher context called directly.
find_package(OpenSSL 3 REQUIRED)
target_link_libraries(${nom} PRIVATE OpenSSL::Crypto)

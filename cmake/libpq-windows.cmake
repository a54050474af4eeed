# PostgreSQL's client for the Windows programs: the static libpq with its
# OpenSSL that scripts/build-libpq-windows.sh builds into KVR27_LIBPQ_WINDOWS.
# Makes the same targets the Linux build gets from CMake's own modules
# (PostgreSQL::PostgreSQL, OpenSSL::SSL, OpenSSL::Crypto), with everything
# a static link needs behind them, in the order the linker wants it.
set(_libpq_lib "${KVR27_LIBPQ_WINDOWS}/lib")
foreach(_file libpq.a libpgcommon.a libpgport.a libssl.a libcrypto.a windows-libraries.txt)
    if(NOT EXISTS "${_libpq_lib}/${_file}")
        message(FATAL_ERROR "KVR27_LIBPQ_WINDOWS (${KVR27_LIBPQ_WINDOWS}) lacks lib/${_file}: "
                            "run scripts/build-libpq-windows.sh and give its --print-prefix")
    endif()
endforeach()
file(READ "${_libpq_lib}/windows-libraries.txt" _windows_libraries)
string(STRIP "${_windows_libraries}" _windows_libraries)
separate_arguments(_windows_libraries UNIX_COMMAND "${_windows_libraries}")

add_library(OpenSSL::Crypto STATIC IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES
    IMPORTED_LOCATION "${_libpq_lib}/libcrypto.a"
    INTERFACE_INCLUDE_DIRECTORIES "${KVR27_LIBPQ_WINDOWS}/include"
    INTERFACE_LINK_LIBRARIES "${_windows_libraries}")
add_library(OpenSSL::SSL STATIC IMPORTED)
set_target_properties(OpenSSL::SSL PROPERTIES
    IMPORTED_LOCATION "${_libpq_lib}/libssl.a"
    INTERFACE_LINK_LIBRARIES OpenSSL::Crypto)
# libpgcommon and libpgport call each other.
add_library(kvr27_pgport STATIC IMPORTED)
set_target_properties(kvr27_pgport PROPERTIES
    IMPORTED_LOCATION "${_libpq_lib}/libpgport.a"
    IMPORTED_LINK_INTERFACE_MULTIPLICITY 3
    INTERFACE_LINK_LIBRARIES "${_windows_libraries}")
add_library(kvr27_pgcommon STATIC IMPORTED)
set_target_properties(kvr27_pgcommon PROPERTIES
    IMPORTED_LOCATION "${_libpq_lib}/libpgcommon.a"
    IMPORTED_LINK_INTERFACE_MULTIPLICITY 3
    INTERFACE_LINK_LIBRARIES "kvr27_pgport;OpenSSL::Crypto")
add_library(PostgreSQL::PostgreSQL STATIC IMPORTED)
set_target_properties(PostgreSQL::PostgreSQL PROPERTIES
    IMPORTED_LOCATION "${_libpq_lib}/libpq.a"
    INTERFACE_INCLUDE_DIRECTORIES "${KVR27_LIBPQ_WINDOWS}/include"
    INTERFACE_LINK_LIBRARIES "kvr27_pgcommon;kvr27_pgport;OpenSSL::SSL;OpenSSL::Crypto;${_windows_libraries}")
set(PostgreSQL_FOUND TRUE)

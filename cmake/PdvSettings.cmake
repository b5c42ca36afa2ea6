# Build settings. Keep these names: scripts and tests build against them.
set(PDV_API_BASE_URL "http://127.0.0.1:8787" CACHE STRING "Back-office base address (https, or loopback http for development)")
set(PDV_UPDATE_FEED_URL "" CACHE STRING "Appcast feed address of the updater")
set(PDV_UPDATE_PUBLIC_KEY "" CACHE STRING "Ed25519 public key (base64) that signs update packages")
set(PDV_PRINTER_QUEUE "PRINTER_MORVIL" CACHE STRING "Printer queue that receives raw receipts")
set(PDV_SAT_LIB_DIR_PRODUCTION "SAT" CACHE STRING "Folder under the working directory with the production SAT library")
set(PDV_SAT_LIB_DIR_TEST "SAT_TESTE" CACHE STRING "Folder under the working directory with the test-environment SAT library")
set(PDV_DEFAULT_PRODUCT_IMAGE "" CACHE STRING "Image address for items without a photo")
set(PDV_CEP_BASE_URL "https://viacep.com.br" CACHE STRING "Postal-code lookup base address")
set(PDV_EMAIL_COMPLETIONS "@gmail.com;@hotmail.com;@outlook.com" CACHE STRING "The three completion texts offered under the NF-e e-mail field, in order")
set(PDV_ESCPOS_CODE_TABLE "16" CACHE STRING "ESC/POS code table selected at the start of every job")
set(PDV_SAT_CALL_STDCALL OFF CACHE BOOL "SAT vendor library uses __stdcall (32-bit Windows)")
# Fixed SAT identities
set(PDV_SAT_SOFTWARE_HOUSE_CNPJ "" CACHE STRING "Software-house CNPJ sent to the SAT device in production")
set(PDV_SAT_TEST_SOFTWARE_HOUSE_CNPJ "16716114000172" CACHE STRING "Software-house CNPJ of the SAT test environment")
set(PDV_SAT_TEST_SIGN_AC "SGR-SAT SISTEMA DE GESTAO E RETAGUARDA DO SAT" CACHE STRING "Application signature of the SAT test environment")
set(PDV_SAT_TEST_EMITTER_CNPJ "14200166000166" CACHE STRING "Emitter CNPJ of the SAT test environment")
set(PDV_SAT_TEST_EMITTER_IE "111111111111" CACHE STRING "Emitter IE of the SAT test environment")

# A build that talks to a real back office (any address other than loopback)
# issues real CF-e documents: they need the software house's CNPJ.
if(PDV_API_BASE_URL MATCHES "^https?://(127\\.[0-9.]+|localhost|\\[::1\\])(:[0-9]+)?(/.*)?$")
    set(PDV_PRODUCTION_BUILD OFF)
else()
    set(PDV_PRODUCTION_BUILD ON)
endif()
if(PDV_PRODUCTION_BUILD AND PDV_SAT_SOFTWARE_HOUSE_CNPJ STREQUAL "")
    message(FATAL_ERROR
        "PDV_SAT_SOFTWARE_HOUSE_CNPJ is empty, but PDV_API_BASE_URL (${PDV_API_BASE_URL}) is a production "
        "back office: every CF-e sent to a production SAT device would be refused. Configure with "
        "-DPDV_SAT_SOFTWARE_HOUSE_CNPJ=<the software house's 14-digit CNPJ>.")
endif()
if(NOT PDV_SAT_SOFTWARE_HOUSE_CNPJ STREQUAL "" AND NOT PDV_SAT_SOFTWARE_HOUSE_CNPJ MATCHES "^[0-9]{14}$")
    message(FATAL_ERROR
        "PDV_SAT_SOFTWARE_HOUSE_CNPJ must be 14 digits without punctuation (got \"${PDV_SAT_SOFTWARE_HOUSE_CNPJ}\").")
endif()

configure_file(${CMAKE_SOURCE_DIR}/src/platform/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/build_settings.h @ONLY)

#pragma once

#include "build_settings.h"

// The two calls of a SAT vendor library that the application makes. Each
// takes NUL-terminated UTF-8 texts and returns a NUL-terminated UTF-8 reply
// that belongs to the library. The 32-bit Windows libraries use __stdcall.
#if PDV_SAT_CALL_STDCALL && defined(_WIN32)
#define PDV_SAT_CALL __stdcall
#else
#define PDV_SAT_CALL
#endif

extern "C" {
using EnviarDadosVendaFunction = char *(PDV_SAT_CALL *)(int numeroSessao, char *codigoDeAtivacao,
                                                        char *dadosVenda);
using CancelarUltimaVendaFunction = char *(PDV_SAT_CALL *)(int numeroSessao, char *codigoDeAtivacao, char *chave,
                                                           char *dadosCancelamento);
}

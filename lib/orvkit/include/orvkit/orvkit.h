// orvkit: the shared library of the Orvane modding suite.
//
// The one public header: the records shared by the library and the programs that link it, and
// the functions the library exports. Failure is reported by return values; nothing thrown ever
// leaves the library.
#ifndef ORVKIT_ORVKIT_H
#define ORVKIT_ORVKIT_H

#include <cstdint>

#if defined(_WIN32)
#  if defined(ORVKIT_BUILDING)
#    define ORVKIT_API __declspec(dllexport)
#  else
#    define ORVKIT_API __declspec(dllimport)
#  endif
#else
#  define ORVKIT_API __attribute__((visibility("default")))
#endif

// ===========================================================================================
// Qel movies: the movie model, the action encoder and the two movie writers.
// ===========================================================================================



// ===========================================================================================
// Asset access: file objects, .mub archives, asset streams, game paths, name hash, folder
// chooser.
// ===========================================================================================



#endif

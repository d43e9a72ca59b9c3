// Compiles cmake/LibraryHeaders.h once for the libraries that reuse it (tolva_use_shared_pch).

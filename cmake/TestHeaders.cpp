// Compiles cmake/TestHeaders.h once for the test programs that reuse it (tolva_use_test_pch).

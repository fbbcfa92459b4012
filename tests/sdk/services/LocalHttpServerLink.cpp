// The engine tests' local HTTP server, built into this program too.
#include "tests/engine/net/LocalHttpServer.cpp"  // NOLINT(bugprone-suspicious-include)

// The web request tests' local HTTP server, compiled into this program as well.
#include "tests/engine/net/LocalHttpServer.cpp"

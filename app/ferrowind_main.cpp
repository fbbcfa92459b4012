#include "engine/log/Log.h"
int main() { fw::Log::Info("ferrowind"); return 0; }

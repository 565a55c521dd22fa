// STUB: to be replaced by the simulated module.
#include <cstdio>
int main() { std::puts("kavlo01-sim: not built yet"); return 1; }

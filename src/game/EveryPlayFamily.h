// Every family of play, joined to the frame update, the collision passes and the draw in the order they need.
#pragma once

// Once, before start-up, after the libraries of play are installed: the program and the benchmarks start play the
// same way.
void RegisterEveryPlayFamily();

#pragma once

// The program: starts up, runs until shut-down, and returns the exit status.
int Main(int argc, char **argv);

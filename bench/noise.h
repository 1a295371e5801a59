#pragma once

// Prints the station's figures on a noisy line, measured in virtual time.
void printNoiseFigures(int polls);

#pragma once

class QCoreApplication;

// Prints the CPU that the gamepad timer costs, with no pad and with one, measured in real time.
void printGamepadFigures(QCoreApplication& app, int seconds);

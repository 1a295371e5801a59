#pragma once

class QCoreApplication;

// Prints the CPU that the replug watch costs while it waits, measured in real time.
void printReplugFigures(QCoreApplication& app, int seconds);

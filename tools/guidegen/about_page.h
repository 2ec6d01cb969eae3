#pragma once
#include <QString>

// The local about page the guide and the browser window show: what the program
// is, what its buttons do and where it keeps its files. One file, no outside
// resources, so it reads the same offline.
class AboutPage {
public:
    static QString Html();
};

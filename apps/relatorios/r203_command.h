#pragma once
#include <string>
#include <vector>

// relatorios r203 ...: the R203 run without a screen, to a PDF file or PNG pages.
int runR203Command(int argc, char** argv, const std::vector<std::string>& args);

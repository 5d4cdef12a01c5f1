#pragma once
#include <string>
#include <vector>

// relatorios demo-db DIR [--lots N] [--seed S] [--password P]
int runDemoDbCommand(const std::vector<std::string>& args);

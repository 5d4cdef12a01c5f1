#pragma once
#include <QStringList>

// relatorios demo-db DIR|ADDRESS [--lots N] [--seed S] [--password-file FILE|- | --password P] [--replace]
// [--role-secret FILE], with the arguments after "demo-db".
int runDemoDbCommand(const QStringList& args);

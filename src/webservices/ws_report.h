#pragma once
#include <iosfwd>
#include <string>
#include <vector>

// relatorios ws [INTERFACE [OPERATION]]: what the module registers about the
// web services it describes. Without arguments, the interfaces; with an
// interface, its operations; with an operation, the request a call would
// send, filled with sample values. Nothing is sent: the module never opens a
// network connection.
namespace webservices {

int wsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace webservices

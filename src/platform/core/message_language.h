#pragma once
// The words of the messages the module writes where no window chooses them,
// such as the errors of its database layer, in the module's three languages.
// A message is kept where it is raised:
//
//     constexpr Message kNotANumber{"'%1' não é um número válido", "'%1' no es un número válido",
//                                   "'%1' is not a valid number"};
//     throw DatabaseError(say(kNotANumber, {text}));
//
// What an engine (SQLite, PostgreSQL, the operating system) reports is
// passed on as the engine wrote it, inside the module's words.
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The language of those messages: 1 Portuguese, 2 Spanish, 3 English. The
// module's language dispatcher keeps it equal to its active language; until
// then, and for any other number, Portuguese.
int messageLanguage();
void setMessageLanguage(int language);

// "%1" to "%9" stand for the values given when the message is said.
struct Message {
    const char* portuguese;
    const char* spanish;
    const char* english;
};

// The message in the language of messageLanguage(), each placeholder
// replaced by its value as it stands; a value is never read for
// placeholders of its own.
std::string say(const Message& message, std::initializer_list<std::string_view> values = {});

}  // namespace platform

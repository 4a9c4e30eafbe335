#pragma once
// Texts of the string table by id (res/string_ids.h names the ids). An id without a text
// gives an empty string.
#include <string>

// The UTF-16 text, whole however long it is.
std::u16string LoadResourceStringW(unsigned id);

// The text in the ANSI code page (932 on the systems we serve). On POSIX, which has no
// ANSI code page, the text is given in code page 932 as well; a text that has no form there
// gives an empty string.
std::string LoadResourceStringA(unsigned id);

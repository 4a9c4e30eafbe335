#pragma once
// The portable part of the file-icon lookup: which icon file and index a path or a
// DefaultIcon registry value names.
#include <string>
#include <string_view>

struct IconLocation {
    std::u16string file;
    int index = 0;  // a negative index names an icon resource id

    bool operator==(const IconLocation&) const = default;
};

// The file name's extension from its last ".", with ASCII letters lower-cased (".TXT" gives
// ".txt"); empty when the name has no ".". Dots in folder names do not count.
std::u16string LowerCaseExtension(std::u16string_view path);

// A DefaultIcon value "file,index": the text before the last "," and the decimal number
// after it (optional blanks and sign; no digits give 0). Without a "," the whole value with
// index 0.
IconLocation ParseIconLocation(std::u16string_view value);

#pragma once
// Pictures of windows for the documentation: the window's screen rectangle (caption
// included) copied from the screen and written as a PNG file.
#include <windows.h>

#include <string>

namespace UiTest {

// The folder named by VAULTRIX_SCREENSHOTS, or empty when pictures are not wanted.
std::u16string PictureFolder();

// Writes `name`.png of the window into the picture folder when one is set; true when written
// (or not wanted).
bool SaveWindowPicture(HWND window, const std::string& name);

}  // namespace UiTest

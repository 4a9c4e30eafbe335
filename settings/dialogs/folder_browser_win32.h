#pragma once
// Choosing a folder: the shell's folder browser (title string 102, rooted at the desktop),
// behind a replaceable function so that tests can answer in its place.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// Given the owner window and the folder to start at, the chosen folder or nothing.
using FolderPicker = std::function<std::optional<std::u16string>(HWND owner, const std::u16string& start)>;

std::optional<std::u16string> BrowseForFolder(HWND owner, const std::u16string& start);

// The Windows program's entry: splits the wide command line and runs the application object.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/file_cipher_app_win32.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::u16string> arguments;
    for (int i = 0; split != nullptr && i < count; ++i) {
        arguments.emplace_back(reinterpret_cast<const char16_t*>(split[i]));
    }
    if (split != nullptr) LocalFree(split);
    CFileCipherApp application(instance, std::move(arguments));
    return application.Run();
}
